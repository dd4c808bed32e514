/*
 * Sends an analytics event when a level starts, fails or is completed, and on the first frame
 * checks whether the SDK is usable. The level methods share sendLevelEvent, which reads the level
 * number from the stored preferences, so the number must be stored before they are called. The
 * result of the check is only kept in the app handle or logged; sending does not wait for it.
 */
#include "game/services/ANALYTICS.h"

#include "game/shell/PrefKeys.h"

#include "platform/Log.h"
#include "platform/Prefs.h"

#include <string>

void ANALYTICS::onCreate() {
    instance.publish(this);
    sceneObject().keepAcrossLoads();
}

void ANALYTICS::onFirstFrame() {
    // Runs on the SDK's thread: it may touch the app handle and the log, nothing else.
    dependencyCheck_ = qb::Analytics::checkDependencies([&app = app](qb::Analytics::DependencyStatus status) {
        if (status == qb::Analytics::DependencyStatus::available) {
            // Keeping a bare address is fine because the default app lives for the whole process.
            app.store(&qb::Analytics::defaultApp());
        } else {
            qb::Log::error("Could not resolve all analytics dependencies: {0}", qb::Analytics::statusName(status));
        }
    });
}

// The level number goes into the name itself: LevelStart12, LevelComplete7.
void ANALYTICS::sendLevelEvent(std::string_view event) {
    const std::string name = std::string(event) + std::to_string(qb::Prefs::getInt(PrefKeys::levelNumber));
    qb::Log::info("{0}", name);
    qb::Analytics::sendEvent(name);
}

void ANALYTICS::levelStartAnalytics() {
    sendLevelEvent("LevelStart");
}

void ANALYTICS::levelFailAnalytics() { sendLevelEvent("LevelFail"); }

void ANALYTICS::levelCompleteAnalytics() { sendLevelEvent("LevelComplete"); }

void ANALYTICS::reflect(qb::ClassBuilder<ANALYTICS>& c) {
    c.operation("levelStartAnalytics", &ANALYTICS::levelStartAnalytics, qb::kCatchAll);
    c.operation("levelFailAnalytics", &ANALYTICS::levelFailAnalytics);
    c.operation("levelCompleteAnalytics", &ANALYTICS::levelCompleteAnalytics);
    c.instance(&ANALYTICS::instance);
}
