/*
 * Plays a run of levels by reacting, frame by frame, to the current scene and what the screen
 * shows. onFrameStart drops stale state when the scene changes, drives while a level is in play,
 * and lets decide act at most once per look interval. In the menu the route does the clicking; in
 * the level, inLevel checks the panels in a fixed order and starts, ends or retries the level.
 * Results gather in one list, which the exit status and the closing table both read. After finish,
 * later frames do nothing.
 */
#include "autoplay/Autoplay.h"

#include "engine/PreferenceStore.h"

#include "platform/VehicleInput.h"

#include <cctype>
#include <cstdlib>
#include <string_view>

namespace qb::autoplay {
namespace {

constexpr double kLookEvery = 0.25;   // real seconds between looks at the screen, as a player's clicks come
constexpr std::string_view kLevelToOpen = "levelNumber";   // where the game reads the level it opens

int shownNumber(const std::optional<std::string>& text) {
    // Leading digits count and the rest is dropped: "45s" gives 45, while missing text or "-5"
    // gives 0.
    if (!text || text->empty() || !std::isdigit(static_cast<unsigned char>(text->front()))) return 0;
    return std::atoi(text->c_str());
}

} // namespace

Autoplay::Autoplay(Engine& engine, AutoplayPlan plan, std::function<void(const std::string&)> say)
    : engine_(engine), plan_(plan), say_(std::move(say)), screen_(engine), level_(plan.first) {
    // The destructor takes this listener out again, so the engine must outlive the player.
    engine_.addFrameListener(this);
}

Autoplay::~Autoplay() { engine_.removeFrameListener(this); }

int Autoplay::exitStatus() const {
    if (failed_) return 1;
    for (int level = plan_.first; level <= plan_.last; ++level) {
        bool won = false;
        for (const LevelResult& r : results_) won = won || (r.level == level && r.won);
        // A level with no result counts as not won, so asking before the run is over gives 1.
        if (!won) return 1;
    }
    return 0;
}

void Autoplay::onFrameStart() {
    if (finished_) return;
    // Reloading a scene under the same name goes unnoticed here, which is why startLevel also
    // resets `play_` for a retry.
    if (engine_.currentScene() != scene_) {
        scene_ = engine_.currentScene();
        menu_.reset();
        play_.reset();
        playing_ = false;
        if (scene_ == "MainMenu") menu_.emplace(level_, plan_.tractor - 1);
    }
    if (playing_) {
        if (!play_) play_.emplace(engine_);
        play_->drive();
    }
    if (engine_.realNow() >= nextLook_) {
        nextLook_ = engine_.realNow() + kLookEvery;
        decide();
    }
}

void Autoplay::decide() {
    if (menu_ && menu_->locked()) {
        openLocked();
        return;
    }
    if (menu_) {
        if (auto shut = menu_->step(screen_)) finish(*shut);
        return;
    }
    if (scene_ == "GamePlay") inLevel();
}

void Autoplay::openLocked() {
    // Asked for by number, a level is played even before the ones ahead of it are won: it is
    // opened from the menu as the window's --play opens one, with the tractor chosen already.
    say_("autoplay: level " + std::to_string(level_) + " is still locked, so it is opened directly");
    // Dropped at once, so a look taken before the scene changes does not ask for the load again.
    menu_.reset();
    engine_.prefs().setInt(kLevelToOpen, level_);
    engine_.requestLoad("GamePlay");
}

void Autoplay::startLevel() {
    // Read before the click, so the allowance is what the timer showed at the start. If the click
    // fails, the try is not counted and a later look can start the level.
    allowance_ = shownNumber(screen_.text("HUD/Timer/Seconds"));
    if (!screen_.click("START")) return;
    startedAt_ = engine_.now();
    playing_ = true;
    play_.reset();
    ++tries_;
}

void Autoplay::endLevel(bool won) {
    playing_ = false;
    VehicleInput::setKeys({});
    LevelResult result{.level = level_,
                       .kind = play_ ? play_->kindLabel() : "?",
                       .won = won,
                       .tries = tries_,
                       .seconds = engine_.now() - startedAt_,
                       .allowance = allowance_,
                       .coins = shownNumber(screen_.text("HUD/LevelCoins/Amount")),
                       .patches = play_ ? play_->patchesWorked() : 0,
                       .bumps = play_ ? play_->bumps() : 0};
    say_(resultLine(result));
    // A retry overwrites its level's entry: lost once and then won leaves one result, with `won`
    // true and `tries` 2.
    if (!results_.empty() && results_.back().level == level_) results_.back() = result;
    else results_.push_back(result);
}

void Autoplay::inLevel() {
    screen_.refresh();
    if (screen_.shows("NEXT")) {
        // `playing_` is cleared by endLevel, so a panel still up at the next look is not recorded
        // twice.
        if (playing_) endLevel(true);
        const bool last = level_ >= plan_.last;
        screen_.click("NEXT");
        ++level_;
        tries_ = 0;
        if (last) finish();
        return;
    }
    if (screen_.shows("RESTART")) {
        if (playing_) endLevel(false);
        // startLevel has already counted this play, so with 3 tries the third loss ends the run.
        if (tries_ >= plan_.tries) {
            finish("level " + std::to_string(level_) + " was lost " + std::to_string(tries_) + " times");
            return;
        }
        screen_.click("RESTART");
        return;
    }
    if (screen_.click("CONTINUE")) return;
    if (screen_.shows("START")) {
        startLevel();
        return;
    }
    if (screen_.click("TAP TO DRIVE")) return;
    if (play_ && play_->held() && screen_.shows("GAS")) screen_.click("GAS");
}

void Autoplay::finish(const std::string& why) {
    finished_ = true;
    VehicleInput::setKeys({});
    // An empty reason is a normal end; any other makes the exit status 1, whatever was won.
    if (!why.empty()) {
        failed_ = true;
        say_("autoplay: " + why);
    }
    say_(resultTable(results_));
    engine_.app().quitRequested = true;
}

} // namespace qb::autoplay
