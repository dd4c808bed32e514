// GameManager on a small gameplay scene: the first frame, starting play, pause and resume,
// coins, the complete and fail panels, progress, leaving the level and focus.
#include "support/LevelPlayFixture.h"

#include "engine/PreferenceStore.h"

#include "platform/Application.h"
#include "platform/AudioSource.h"
#include "platform/Physics.h"
#include "platform/Prefs.h"
#include "platform/Text.h"
#include "platform/Time.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>

namespace {

using qb::ControlScheme;

// Most tests follow one path: store the preferences, write a scene if the usual one will not do,
// then play a level, whose first frame reads both. The operations are then called by name, as a
// button would, and the scene is checked by path.
class GameManagerTest : public LevelPlayFixture {
protected:
    // A kinematic body is not moved by forces, which is how the tractor is held in place.
    bool tractorHeld() const { return at("Tractor").get<qb::RigidBody>().isKinematic; }
    const std::string& text(std::string_view path) const { return at(path).get<qb::Text>().text; }
};

TEST_F(GameManagerTest, FirstFrameFreezesTimeAndShowsTheObjectiveOfTheStoredLevel) {
    // The level number indexes the objectives directly, with nothing subtracted: level 7 shows
    // "objective 7", and level 0 has an entry of its own. Of these levels only 1 and 13 begin on
    // foot.
    for (int levelNumber : {0, 1, 7, 13, 60}) {
        SCOPED_TRACE(levelNumber);
        play(levelNumber);
        EXPECT_EQ(engine->timeScale(), 0.0f);
        EXPECT_EQ(game().levelNumber, levelNumber);
        EXPECT_EQ(text("HUD/Objective"), "objective " + std::to_string(levelNumber));
        EXPECT_TRUE(shown("InstructionPanel"));
        EXPECT_EQ(game().isFarmerControl, levelNumber == 1 || levelNumber == 13);
    }
    EXPECT_FALSE(anyError());
}

TEST_F(GameManagerTest, ControlSchemeFollowsTheStoredCodeAndOtherCodesLeaveIt) {
    struct Row {
        // An empty optional means that the key is absent. For the known codes, before differs from
        // after so that the change shows; for 3 and -1 they are equal because nothing may change.
        std::optional<int> stored;
        ControlScheme before;
        ControlScheme after;
    };
    const Row rows[] = {
        {0, ControlScheme::Tilt, ControlScheme::Buttons},
        {1, ControlScheme::Buttons, ControlScheme::SteeringWheel},
        {2, ControlScheme::Buttons, ControlScheme::Tilt},
        {std::nullopt, ControlScheme::Tilt, ControlScheme::Buttons},
        {3, ControlScheme::SteeringWheel, ControlScheme::SteeringWheel},
        {-1, ControlScheme::Tilt, ControlScheme::Tilt},
    };
    for (const Row& row : rows) {
        // The -99 only labels the row without a stored value; it is never stored.
        SCOPED_TRACE(row.stored.value_or(-99));
        // The scheme is selected before play, because the first frame is what overrides it.
        qb::VehicleControls::select(row.before);
        if (row.stored) {
            qb::Prefs::setInt(PrefKeys::controls, *row.stored);
        } else {
            // The row before left its value in the store, so absence has to be made.
            engine->prefs().deleteKey(PrefKeys::controls);
        }
        play(4);
        // Control keeps the raw code even when no scheme matches it: a stored 3 gives Control 3
        // while the steering wheel stays selected.
        EXPECT_EQ(game().Control, row.stored.value_or(0));
        EXPECT_EQ(qb::VehicleControls::selected(), row.after);
    }
}

TEST_F(GameManagerTest, StoredSoundIsTheMusicVolumeHeldBetweenSilentAndFull) {
    struct Row {
        std::optional<int> stored;
        float volume;
    };
    const Row rows[] = {{1, 1}, {0, 0}, {std::nullopt, 0}, {7, 1}, {-3, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stored.value_or(-99));
        if (row.stored) {
            qb::Prefs::setInt(PrefKeys::Sound, *row.stored);
        } else {
            engine->prefs().deleteKey(PrefKeys::Sound);
        }
        // The stored number is used as the volume after clamping to 0 and 1, so 7 plays at 1 and
        // -3 at 0. A missing key is silent here, unlike in the menu, whose start-up stores 1.
        play(3);
        EXPECT_EQ(at("BGSound").get<qb::AudioSource>().volume, row.volume);
    }
}

TEST_F(GameManagerTest, MissingObjectiveStopsTheFirstFrameThereAndNothingAfterRuns) {
    // Five objectives have indexes 0 to 4, so level 7 fails at the lookup.
    writeScene({.objectives = 5});
    qb::Prefs::setInt(PrefKeys::Sound, 1);
    qb::Prefs::setInt(PrefKeys::controls, 2);
    // This differs from the stored code 2 on purpose. Control is read early and becomes 2, while
    // the selection comes after the failing step and must still be Buttons.
    qb::VehicleControls::select(ControlScheme::Buttons);
    play(7);

    // Steps 1 to 4 are done...
    EXPECT_EQ(engine->timeScale(), 0.0f);
    EXPECT_EQ(game().Control, 2);
    EXPECT_EQ(game().levelNumber, 7);
    // ...the objective, the instruction panel and the control scheme are not.
    EXPECT_EQ(text("HUD/Objective"), "scene objective");
    EXPECT_FALSE(shown("InstructionPanel"));
    EXPECT_EQ(qb::VehicleControls::selected(), ControlScheme::Buttons);
    EXPECT_TRUE(logged(qb::LogLevel::Error, "GameManager: index 7 is beyond a list of 5"));
}

TEST_F(GameManagerTest, StartButtonsStartTheClockAndShowTheirControls) {
    // Level 5 is driven from the start, so the tractor's controls appear; level 1 below starts on
    // foot and shows the farmer's instead.
    play(5);
    call("lvlStart");
    EXPECT_EQ(engine->timeScale(), 1.0f);
    EXPECT_FALSE(shown("InstructionPanel"));
    EXPECT_TRUE(shown("Controls"));
    EXPECT_FALSE(shown("FarmerControls"));

    play(1);
    call("CloseInstructionPanel");
    EXPECT_EQ(engine->timeScale(), 1.0f);
    EXPECT_FALSE(shown("InstructionPanel"));
    EXPECT_TRUE(shown("FarmerControls"));
    EXPECT_FALSE(shown("Controls"));

    // Away from level 1 it only starts the clock and closes the panel.
    play(5);
    call("CloseInstructionPanel");
    EXPECT_FALSE(shown("InstructionPanel"));
    EXPECT_FALSE(shown("FarmerControls"));
    EXPECT_FALSE(anyError());
}

// lvlStart stops silently at the missing level setup; CloseInstructionPanel has no catch-all, so
// the engine logs the failure and the panel stays open.
TEST_F(GameManagerTest, WithoutLevelSetupOnlyTheUnguardedStartIsLogged) {
    // The scene has to be written before play, which loads it.
    writeScene({.levelManager = false});
    play(5);
    call("lvlStart");
    // The panel is closed before the level setup is looked up, so it is gone even though the start
    // fails.
    EXPECT_FALSE(shown("InstructionPanel"));
    EXPECT_FALSE(anyError());

    play(1);
    call("CloseInstructionPanel");
    // The other button works in a different order: it starts the clock, then fails at the lookup,
    // and so never reaches closing the panel.
    EXPECT_EQ(engine->timeScale(), 1.0f);
    EXPECT_TRUE(shown("InstructionPanel"));
    EXPECT_TRUE(logged(qb::LogLevel::Error, "GameManager.CloseInstructionPanel: no published instance"));
}

TEST_F(GameManagerTest, PauseInADrivingLevelStopsTheClockAndHoldsTheTractor) {
    play(12);
    call("lvlStart");
    // Sets the tractor free, so that the hold found after the pause is the pause's own doing.
    call(LevelManager::instance, "PlayGame");
    seconds(1);
    const double before = engine->now();

    call("OnPauseClick");
    EXPECT_TRUE(shown("PausePanel"));
    EXPECT_FALSE(shown("MainCamera"));
    EXPECT_FALSE(shown("Tractor"));
    EXPECT_TRUE(tractorHeld());
    EXPECT_EQ(engine->timeScale(), 0.0f);
    // Thirty seconds of frames pass, but at scale 0 they add nothing to the game time, so the
    // exact comparison of two doubles holds.
    seconds(30);
    EXPECT_EQ(engine->now(), before);

    call("OnResumeClick");
    EXPECT_EQ(engine->timeScale(), 1.0f);
    EXPECT_FALSE(shown("PausePanel"));
    EXPECT_TRUE(shown("Tractor"));
    // The resume undoes the hold as well as the hiding; a tractor left kinematic would be visible
    // but could not drive.
    EXPECT_FALSE(tractorHeld());
    EXPECT_TRUE(shown("Controls"));
    EXPECT_TRUE(shown("MainCamera"));
}

// After the play's ending (the finish line or a time-out), a pause and resume before the panels
// give back the clock and the view, never the controls; the tractor stays as the ending left it.
TEST_F(GameManagerTest, PauseAndResumeAfterTheEndingKeepTheTractorAsItWasAndTheControlsAway) {
    struct Row {
        const char* ending;
        std::function<void()> end;
        // Whether the tractor is held once the play has ended. A resume must keep this value
        // rather than release the tractor as it does during play.
        bool held;
    };
    const Row rows[] = {
        {"the finish", [this] {
             // The finish is staged by hand: the completion is claimed, the tractor held and the
             // controls put away.
             ASSERT_TRUE(timecontrol::instance->claimCompletion());
             at("Tractor").get<qb::RigidBody>().isKinematic = true;
             at("Controls").setActive(false);
         }, true},
        {"a time-out", [this] {
             // A limit this short runs out within the two frames. This ending takes the controls
             // away but leaves the tractor free.
             timecontrol::instance->timeofEach = 0.01f;
             frames(2);
         }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ending);
        play(12);
        call("lvlStart");
        seconds(1);
        call(LevelManager::instance, "PlayGame");
        // Checked before the ending, so that a hold seen later comes from the ending and not from
        // the level's start.
        ASSERT_FALSE(tractorHeld());
        row.end();
        ASSERT_FALSE(shown("Controls"));
        call("OnPauseClick");
        EXPECT_FALSE(shown("MainCamera"));
        call("OnResumeClick");
        // Time passes after the resume so that controls brought back with a delay would be caught
        // as well.
        seconds(0.5);
        EXPECT_EQ(engine->timeScale(), 1.0f);
        EXPECT_TRUE(shown("MainCamera"));
        EXPECT_TRUE(shown("Tractor"));
        EXPECT_EQ(tractorHeld(), row.held);
        EXPECT_FALSE(shown("Controls"));
    }
}

// Every walk to the tractor, whichever start button began it, pauses as level 1's: the tractor
// stays away until the hand-over.
TEST_F(GameManagerTest, PauseOnFootOnlyHidesTheFarmerControlsAndStopsTheClock) {
    for (int n : {1, 13, 28, 43, 58}) {
        // Both buttons must lead to the same state on foot, so each level is played afresh with
        // each of them.
        for (const char* start : {"CloseInstructionPanel", "lvlStart"}) {
            SCOPED_TRACE("level " + std::to_string(n) + ", " + start);
            play(n);
            call(start);
            EXPECT_TRUE(shown("FarmerControls"));
            EXPECT_FALSE(shown("Controls"));
            call("OnPauseClick");
            EXPECT_TRUE(shown("PausePanel"));
            EXPECT_FALSE(shown("FarmerControls"));
            EXPECT_EQ(engine->timeScale(), 0.0f);
            // On foot the view stays on during the pause, while a pause in a driving level
            // switches the camera off.
            EXPECT_TRUE(shown("MainCamera"));
            EXPECT_FALSE(shown("Tractor"));   // as level setup left it

            call("OnResumeClick");
            EXPECT_EQ(engine->timeScale(), 1.0f);
            EXPECT_TRUE(shown("FarmerControls"));
            EXPECT_FALSE(shown("Controls"));
            EXPECT_FALSE(shown("Tractor"));
            EXPECT_TRUE(game().isFarmerControl);
        }
    }
    EXPECT_FALSE(anyError());
}

TEST_F(GameManagerTest, FieldBarIsHiddenAndShownByPauseOnlyWhileInUse) {
    for (bool inUse : {true, false}) {
        SCOPED_TRACE(inUse);
        play(2);
        call("lvlStart");
        game().isFieldBar = inUse;
        // The bar is set to the opposite of what the next call would make it. In use, the pause
        // must hide it; not in use, it must still be shown. It is switched off before the resume
        // for the same reason.
        at("HUD/FieldBar").setActive(true);
        call("OnPauseClick");
        EXPECT_EQ(shown("HUD/FieldBar"), !inUse);
        at("HUD/FieldBar").setActive(false);
        call("OnResumeClick");
        EXPECT_EQ(shown("HUD/FieldBar"), inUse);
    }
}

TEST_F(GameManagerTest, EachCoinRewardAddsAHundredToTheStoreAndTheLevel) {
    qb::Prefs::setInt(PrefKeys::coin_collect, 50);
    play(4);
    call("set_coins");
    call("set_coins");
    // The store starts from 50 and the level from 0, so two rewards of 100 give 250 and 200.
    EXPECT_EQ(qb::Prefs::getInt(PrefKeys::coin_collect), 250);
    EXPECT_EQ(game().LevelCoins, 200);
    EXPECT_EQ(text("HUD/Balance"), "250");
    EXPECT_EQ(text("HUD/LevelCoins"), "200");
}

TEST_F(GameManagerTest, CoinSumsPastTheLargestIntegerStayThere) {
    constexpr int kMax = std::numeric_limits<int>::max();
    // Both sums are placed to overflow on one reward: the level has 20 left to the maximum and the
    // store 50, and the reward adds 100 to each.
    writeScene({.startingCoins = kMax - 20});
    qb::Prefs::setInt(PrefKeys::coin_collect, kMax - 50);
    play(4);
    call("set_coins");
    EXPECT_EQ(qb::Prefs::getInt(PrefKeys::coin_collect), kMax);
    EXPECT_EQ(game().LevelCoins, kMax);
    EXPECT_EQ(text("HUD/Balance"), std::to_string(kMax));
}

TEST_F(GameManagerTest, CompletingALevelRaisesProgressOnlyBelowTheMenuTotal) {
    struct Row {
        // The level is recorded only if it is above the stored progress and below the menu's
        // total. Level 8 after 7 of 60 passes both; level 60 is not below 60, so 58 stays; with a
        // total of 0 no level passes.
        int level;
        int played;
        int total;
        int after;
    };
    const Row rows[] = {
        {5, 7, 60, 7},    // never goes down
        {8, 7, 60, 8},
        {59, 58, 60, 59},
        {60, 58, 60, 58}, // the last level records nothing
        {3, 0, 0, 0},     // the menu has not started in this run
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        // The total is a static that the menu fills in. No menu runs here, so the test sets it
        // itself.
        GUIManager::totalLevel = row.total;
        qb::Prefs::setInt(PrefKeys::LevelPlayed, row.played);
        play(row.level);
        call("lvlStart");
        // The two panels come in turn: the first only shows, and callComplete replaces it with the
        // complete panel and records the level.
        call("PreCompletePanel");
        EXPECT_TRUE(shown("PreCompletePanel"));
        call("callComplete");
        EXPECT_FALSE(shown("PreCompletePanel"));
        EXPECT_TRUE(shown("CompletePanel"));
        EXPECT_FALSE(shown("Tractor"));
        EXPECT_EQ(qb::Prefs::getInt(PrefKeys::LevelPlayed), row.after);
    }
}

TEST_F(GameManagerTest, HuntCompletionStartCompAndFailureShowTheirPanels) {
    // Without a total above 14 the completion below would record nothing.
    GUIManager::totalLevel = 60;
    play(14);
    call("lvlStart");
    call("LvlComAnim");
    EXPECT_FALSE(shown("Controls"));
    // The complete panel comes about a second after the animation starts: still absent at 0.9,
    // there at 1.1. The controls go at once.
    seconds(0.9);
    EXPECT_FALSE(shown("CompletePanel"));
    seconds(0.2);
    EXPECT_TRUE(shown("CompletePanel"));
    EXPECT_EQ(qb::Prefs::getInt(PrefKeys::LevelPlayed), 14);

    // StartComp shows the panel and records nothing.
    play(20);
    call("StartComp");
    EXPECT_TRUE(shown("CompletePanel"));
    // Level 20 is above the stored 14 and below the total, so a recording would have shown here.
    EXPECT_EQ(qb::Prefs::getInt(PrefKeys::LevelPlayed), 14);

    call("lvlStart");
    call("LvlFailed");
    EXPECT_TRUE(shown("FailPanel"));
    // Failure takes away the view but leaves the pause button and the tractor in place.
    EXPECT_FALSE(shown("MainCamera"));
    EXPECT_TRUE(shown("HUD/PauseBtn"));
    EXPECT_TRUE(shown("Tractor"));
}

TEST_F(GameManagerTest, PreCompletePanelHasNoCatchAll) {
    play(3);
    // An empty object makes showing the panel fail; the error then reaches the engine, which logs
    // it under the method's name.
    game().PrelevelCompleteMenu = qb::SceneObject();
    call("PreCompletePanel");
    EXPECT_TRUE(logged(qb::LogLevel::Error, "GameManager.PreCompletePanel"));
}

TEST_F(GameManagerTest, NextOnLevelTwelveStoresThirteenAndReloadsAfterTheLoadingOverlay) {
    play(12);
    // The reload opens the same scene again, so its name proves nothing. The owner's id tells the
    // new GameManager from the old one.
    const auto firstPlay = GameManager::instance.get().ownerId();
    call("lvlStart");
    // The clock is stopped so that its return to 1 can be seen.
    engine->setTimeScale(0);
    call("OnNextClick");
    EXPECT_EQ(engine->timeScale(), 1.0f);
    EXPECT_TRUE(shown("LoadingPanel"));
    EXPECT_EQ(qb::Prefs::getInt(PrefKeys::levelNumber), 13);

    // The next level is stored at once, but the reload waits about five seconds: the old instance
    // is still there at 4.9 and replaced by 5.1.
    seconds(4.9);
    EXPECT_EQ(GameManager::instance.get().ownerId(), firstPlay);
    seconds(0.2);
    EXPECT_NE(GameManager::instance.get().ownerId(), firstPlay);
    EXPECT_EQ(engine->currentScene(), "GamePlay");
    EXPECT_EQ(level().levelNumber, 13);
}

TEST_F(GameManagerTest, NextOnLevelSixtyGoesHomeAndKeepsTheLevel) {
    play(60);
    call("OnNextClick");
    // There is no level 61 to go to, so the number is left alone and the menu is loaded instead.
    EXPECT_EQ(qb::Prefs::getInt(PrefKeys::levelNumber), 60);
    EXPECT_TRUE(shown("LoadingPanel"));
    EXPECT_TRUE(engine->loading());
    // The way home loads in the background from the moment of the press and is done after this
    // many frames, with no five second wait.
    frames(engine->options().backgroundLoadFrames);
    EXPECT_EQ(engine->currentScene(), "MainMenu");
}

TEST_F(GameManagerTest, RestartAndHomeCloseTheirPanelsButNotTheFailPanel) {
    for (std::string_view operation : {"OnRestartClick", "OnHomeClick"}) {
        SCOPED_TRACE(operation);
        play(6);
        // All three are opened by hand, so that the fail panel staying open is a real difference
        // and not just its starting state.
        for (const char* panel : {"CompletePanel", "PausePanel", "FailPanel"}) at(panel).setActive(true);
        engine->setTimeScale(0);
        call(operation);
        EXPECT_EQ(engine->timeScale(), 1.0f);
        EXPECT_FALSE(shown("CompletePanel"));
        EXPECT_FALSE(shown("PausePanel"));
        EXPECT_TRUE(shown("FailPanel"));
        EXPECT_TRUE(shown("LoadingPanel"));
    }
    // Neither way out changes the stored level, so the same one is played again.
    EXPECT_EQ(qb::Prefs::getInt(PrefKeys::levelNumber), 6);
}

TEST_F(GameManagerTest, FocusGivesBackTheClockItFound) {
    struct Row {
        const char* state;
        bool started;
        bool paused;
        float scale;
    };
    const Row rows[] = {
        {"behind the instruction panel", false, false, 0},
        {"playing", true, false, 1},
        {"paused", true, true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.state);
        play(3);
        if (row.started) call("lvlStart");
        // A pause already has the clock at 0, and the return of focus must give back that 0 rather
        // than resume the game.
        if (row.paused) call("OnPauseClick");
        engine->setFocus(false);
        EXPECT_TRUE(qb::Audio::paused());
        EXPECT_EQ(engine->timeScale(), 0.0f);
        engine->setFocus(false);   // a second loss must not forget the first clock
        engine->setFocus(true);
        EXPECT_FALSE(qb::Audio::paused());
        EXPECT_EQ(engine->timeScale(), row.scale);
    }
}

TEST_F(GameManagerTest, FocusGainedWithoutALossLeavesTheClock) {
    play(3);
    // No loss came before, so there is no remembered clock to give back. Setting the scale to 1
    // here would start the level behind the instruction panel.
    engine->setFocus(true);
    EXPECT_EQ(engine->timeScale(), 0.0f);
}

TEST_F(GameManagerTest, APrivacyPageThatIsNoSafeAddressIsNeverOpened) {
    // The list mixes schemes other than https with https addresses that carry a user part before
    // the host, where the name read first is not the host that would be opened.
    const std::string hostile[] = {"javascript:alert(1)", "file:///etc/passwd", "data:text/html,<script>alert(1)</script>",
                                   "intent://scan/#Intent;scheme=zxing;end", "http://quellbrook.test/privacy",
                                   "https://user@evil.example/", "https://quellbrook.test@evil.example/"};
    for (const std::string& page : hostile) {
        // Each page needs a new engine, because the settings file is handed over when the engine
        // starts.
        startEngine(data.path(), writeSettings({{"publisher", {{"privacy", page}}}}));
        // Online, so that an empty list means the page was refused and not that the connection was
        // missing.
        engine->app().online = true;
        play(2);
        call("privacy");
        EXPECT_TRUE(engine->app().openedUrls.empty()) << page;
        EXPECT_TRUE(logged(qb::LogLevel::Error, "Not opening")) << page;
    }
}

TEST_F(GameManagerTest, PrivacyOpensThePageOnlyWhenOnline) {
    play(2);
    // Offline comes first, since opened pages add up in the list: the single entry at the end
    // belongs to the online call.
    engine->app().online = false;
    call("privacy");
    EXPECT_TRUE(engine->app().openedUrls.empty());
    engine->app().online = true;
    call("privacy");
    EXPECT_EQ(engine->app().openedUrls, std::vector<std::string>{"https://quellbrook.test/privacy"});
}

} // namespace
