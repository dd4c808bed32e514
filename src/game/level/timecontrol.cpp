/*
 * Counts a level's seconds down and settles whether the play ends by completion or by time-out.
 * onFirstFrame must set the allowance before onEveryFrame subtracts from it. ending_ keeps a
 * completion and a time-out from both counting, while the static StopLevelTime halts the clock and
 * is also read by LevelManager before it lets a first input start the tractor.
 */
#include "game/level/timecontrol.h"

#include "game/level/GameManager.h"
#include "game/level/LevelManager.h"
#include "game/shell/PrefKeys.h"

#include "platform/Call.h"
#include "platform/Prefs.h"
#include "platform/Time.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr double kFailDelay = 2;

// Seconds allowed for a level; level numbers 0 and below keep the scene's starting value.
float allowanceFor(int level, float sceneValue) {
    if (level <= 0) return sceneValue;
    switch (level) {
    case 1: return 100;
    case 2: return 200;
    case 3: return 250;
    case 4:
    case 5: return 350;
    case 6:
    case 7: return 400;
    case 13: return 150;
    default: return 500;
    }
}

// Rounded to the nearest whole second, halves away from zero.
std::string wholeSeconds(float seconds) { return std::to_string(std::lround(seconds)); }

} // namespace

void timecontrol::onCreate() { instance.publish(this); }

void timecontrol::onFirstFrame() {
    // Static, so it keeps the 0 of the previous play until it is set here.
    StopLevelTime = 1;
    timeofEach = allowanceFor(qb::Prefs::getInt(PrefKeys::levelNumber), timeofEach);
    // Copied after the allowance is chosen, so the bar starts full; 75 seconds left of 150 fill
    // half of it.
    allowance_ = timeofEach;
}

void timecontrol::onEveryFrame() {
    if (StopLevelTime != 1) return;
    timeofEach -= qb::Time::delta();
    // The bar is the share of the allowance still left, so it empties as the time runs out.
    timeBar->setFill(allowance_ > 0 ? std::clamp(timeofEach / allowance_, 0.0f, 1.0f) : 0.0f);
    leveltime->text = wholeSeconds(timeofEach);
    if (timeofEach < 0) {
        // Set before the two-second wait, so a completion claimed during it is refused.
        ending_ = Ending::TimedOut;
        timeBar.sceneObject().setActive(false);
        LevelManager::instance->Controls.setActive(false);
        callLater("LvlFailed", kFailDelay);
        StopLevelTime = 0;
    }
}

void timecontrol::LvlFailed() {
    if (ending_ == Ending::Completed) return;
    GameManager::instance->MainCamera.setActive(false);
    qb::call(GameManager::instance, &GameManager::LvlFailed);
    StopLevelTime = 0;
}

bool timecontrol::claimCompletion() {
    if (ending_ == Ending::TimedOut) return false;
    // A repeated claim after a completion passes as well and returns true again.
    ending_ = Ending::Completed;
    StopLevelTime = 0;
    return true;
}

void timecontrol::reflect(qb::ClassBuilder<timecontrol>& c) {
    c.field("leveltime", &timecontrol::leveltime);
    c.field("timeofEach", &timecontrol::timeofEach);
    c.field("timeBar", &timecontrol::timeBar);
    c.staticField<&timecontrol::StopLevelTime>("StopLevelTime");
    c.instance(&timecontrol::instance);
    c.hooks({.catchAll = true});
    c.operation("LvlFailed", &timecontrol::LvlFailed, qb::kCatchAll);
}
