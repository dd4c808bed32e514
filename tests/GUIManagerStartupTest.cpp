// Menu start-up, the settings and quit panels, the links and focus changes, on the real
// "MainMenu" scene (and a small scene where a failure has to be placed).
#include "support/MenuFixture.h"

#include "game/shell/PrefKeys.h"

#include "platform/Application.h"
#include "platform/AudioSource.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Stored preferences outlive a menu start: a test writes the values it needs, calls startMenu, and
// may write others and start again on the same engine. Values have to be in place before
// startMenu, because start-up is what reads them.
class GUIManagerStartupTest : public MenuFixture {
protected:
    float volume(std::string_view path) const { return at(path).get<qb::AudioSource>().volume; }
    // Which of the three control-scheme highlights are shown: buttons, steering, tilt.
    std::vector<bool> highlights() const {
        // The order fixes how the ElementsAre checks read: position 0 is scheme 0 (buttons), 1 is
        // steering and 2 is tilt, so {false, false, true} means tilt alone is highlighted.
        return {at("SettingPanel/Buttons/ButtonsControl").activeSelf(), at("SettingPanel/Steering/StreeingControl").activeSelf(),
                at("SettingPanel/Tilt/TiltControl").activeSelf()};
    }
    // Call this before startMenu. With the mark stored the reward panel stays away, so the clock
    // runs and the main panel's buttons can be pressed.
    void skipReward() { setPref(PrefKeys::PanelShown, 1); }
};

TEST_F(GUIManagerStartupTest, FreshInstallWritesDefaultsAndWaitsBehindTheReward) {
    // Nothing is stored beforehand, so each preference found below was written by this start.
    startMenu();

    EXPECT_EQ(pref(PrefKeys::Sound), 1);
    EXPECT_EQ(pref(PrefKeys::SFX), 1);
    EXPECT_EQ(pref(PrefKeys::Player(1)), 1);
    // The coin balance is the exception among the defaults: the label shows 0, yet no key is
    // written for it.
    EXPECT_FALSE(hasPref(PrefKeys::coin_collect));
    EXPECT_EQ(volume("Audio/BGSound"), 1);
    EXPECT_EQ(volume("Audio/SFX"), 1);
    EXPECT_EQ(volume("Audio/SFXNew"), 1);
    EXPECT_TRUE(at("SettingPanel/Music on").activeSelf());   // `mute`, shown while music plays
    EXPECT_FALSE(at("SettingPanel/Music off").activeSelf());
    EXPECT_TRUE(at("SettingPanel/Effects on").activeSelf());
    EXPECT_FALSE(at("SettingPanel/Effects off").activeSelf());
    EXPECT_EQ(text("CoinBar/Coins"), "0");
    EXPECT_TRUE(shown("StartRewardPanel"));
    EXPECT_TRUE(shown("MainPanel"));
    for (const char* hidden : {"TractorPanel", "DiffPanel", "EnviPanel", "SeasonPanel", "TimePanel", "ModePanel", "WheatPanel",
                               "CottonPanel", "FlowerPanel", "SugarPanel", "StorePanel", "SettingPanel", "quitPanel", "loadPanel"}) {
        EXPECT_FALSE(shown(hidden)) << hidden;
    }
    // The clock stands still because the reward is on offer; collecting it is what sets the scale
    // to 1.
    EXPECT_EQ(qb::Time::scale(), 0);
    EXPECT_EQ(GUIManager::totalLevel, 60);
    EXPECT_FALSE(GUIManager::isAppOpen);
    EXPECT_EQ(GUIManager::instance->controlNumber, 0);
    // The reward panel covers the whole menu: its collect button is all a player can press.
    ASSERT_EQ(engine->ui().clickableButtons().size(), 1u);
    EXPECT_EQ(qb::SceneObject(engine->ui().clickableButtons()[0]).name(), "Collect");

    // The lock refresh is still waiting on the frozen clock.
    run(5);
    // The count is exact, so a second delayed call added to start-up would fail here too.
    EXPECT_EQ(engine->scheduler().pendingCalls(), 1u);
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(GUIManagerStartupTest, TheLockRefreshRunsOnlyOnceTimeRunsAgain) {
    // Three levels played opens level 4, the next one, and leaves level 5 locked.
    setPref(PrefKeys::LevelPlayed, 3);
    startMenu();
    run(5);
    EXPECT_FALSE(at("WheatPanel/Level 2/Open").activeSelf()) << "unlocked while time stood still";

    press("StartRewardPanel/Card/Collect");
    // The two runs bracket the delay. After 0.25 the locks must be unchanged and after 0.35 in
    // total they must be refreshed, so a changed delay outside that window fails one side or the
    // other.
    run(0.25);
    EXPECT_FALSE(at("WheatPanel/Level 2/Open").activeSelf());
    run(0.1);
    EXPECT_TRUE(at("WheatPanel/Level 4/Open").activeSelf());
    EXPECT_FALSE(at("WheatPanel/Level 4/Lock").activeSelf());
    EXPECT_FALSE(at("WheatPanel/Level 5/Open").activeSelf());
}

TEST_F(GUIManagerStartupTest, StoredMusicAndEffectsDecideControlsAndVolumes) {
    struct Row {
        // The first two fields are what is stored, the rest is what start-up must make of it. Row
        // {0, 1} silences the music and swaps its control, while the effects stay at volume 1.
        int sound, sfx;
        bool musicOnShown, musicOffShown, effectsOnShown, effectsOffShown;
        float music, effects;
    };
    // Values other than 0 and 1 leave what the scene gives.
    const std::vector<Row> rows{
        {0, 1, false, true, true, false, 0, 1},
        {1, 0, true, false, false, true, 1, 0},
        {7, -1, true, false, true, false, 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "Sound " << row.sound << ", SFX " << row.sfx);
        // Both keys are written in each round, so no row depends on what the one before it stored.
        setPref(PrefKeys::Sound, row.sound);
        setPref(PrefKeys::SFX, row.sfx);
        startMenu();
        EXPECT_EQ(at("SettingPanel/Music on").activeSelf(), row.musicOnShown);
        EXPECT_EQ(at("SettingPanel/Music off").activeSelf(), row.musicOffShown);
        EXPECT_EQ(at("SettingPanel/Effects on").activeSelf(), row.effectsOnShown);
        EXPECT_EQ(at("SettingPanel/Effects off").activeSelf(), row.effectsOffShown);
        EXPECT_EQ(volume("Audio/BGSound"), row.music);
        EXPECT_EQ(volume("Audio/SFX"), row.effects);
        EXPECT_EQ(volume("Audio/SFXNew"), row.effects);
        EXPECT_EQ(pref(PrefKeys::Sound), row.sound) << "a stored value is never rewritten at start-up";
    }
}

TEST_F(GUIManagerStartupTest, SettingsButtonsToggleMusicAndEffects) {
    skipReward();
    startMenu();
    // The toggles sit on the settings panel, which start-up leaves closed.
    press("MainPanel/Settings");

    // The control is named for the current state, not for what it does: pressing "Music on" stores
    // 0 and silences the music, and "Music off" brings it back.
    press("SettingPanel/Music on");
    EXPECT_EQ(pref(PrefKeys::Sound), 0);
    EXPECT_EQ(volume("Audio/BGSound"), 0);
    press("SettingPanel/Music off");
    EXPECT_EQ(pref(PrefKeys::Sound), 1);
    EXPECT_EQ(volume("Audio/BGSound"), 1);

    press("SettingPanel/Effects on");
    EXPECT_EQ(pref(PrefKeys::SFX), 0);
    // Effects play through two sources. Silence is checked on one here and the return to full
    // volume on the other below.
    EXPECT_EQ(volume("Audio/SFXNew"), 0);
    press("SettingPanel/Effects off");
    EXPECT_EQ(pref(PrefKeys::SFX), 1);
    EXPECT_EQ(volume("Audio/SFX"), 1);
    EXPECT_EQ(volume("Audio/BGSound"), 1) << "effects leave the music alone";
}

TEST_F(GUIManagerStartupTest, ControlSchemeIsStoredHighlightedAndRestored) {
    skipReward();
    startMenu();
    // With no scheme stored, scheme 0 is highlighted.
    EXPECT_THAT(highlights(), ElementsAre(true, false, false));
    press("MainPanel/Settings");

    press("SettingPanel/Tilt");   // changeControls(2)
    EXPECT_EQ(pref(PrefKeys::controls), 2);
    EXPECT_EQ(GUIManager::instance->controlNumber, 2);
    EXPECT_THAT(highlights(), ElementsAre(false, false, true));

    // Called directly to pass a number outside 0 to 2. It is stored and kept in controlNumber all
    // the same, so after this the number and the highlight disagree.
    call("changeControls", 5);
    EXPECT_EQ(pref(PrefKeys::controls), 5);
    EXPECT_EQ(GUIManager::instance->controlNumber, 5);
    EXPECT_THAT(highlights(), ElementsAre(false, false, true)) << "an unknown scheme leaves the highlights";

    // This replaces the stored 5 with 1, so the restart has a known scheme to highlight.
    press("SettingPanel/Steering");
    startMenu();
    EXPECT_THAT(highlights(), ElementsAre(false, true, false)) << "the next start highlights the stored scheme";
    EXPECT_EQ(GUIManager::instance->controlNumber, 1);
}

TEST_F(GUIManagerStartupTest, FirstTractorIsOwnedAfterEveryStart) {
    skipReward();
    startMenu();
    // Two ways of not owning the tractor are tried: here the key is gone, and further down it
    // holds 0. A start-up that only filled in missing keys would pass the first and fail the
    // second.
    engine->prefs().deleteKey(PrefKeys::Player(1));
    startMenu();
    EXPECT_EQ(pref(PrefKeys::Player(1)), 1);
    setPref(PrefKeys::Player(1), 0);
    startMenu();
    EXPECT_EQ(pref(PrefKeys::Player(1)), 1);
}

TEST_F(GUIManagerStartupTest, SettingsAndQuitPanelsSwapWithTheMainPanelAndTheGarageCamera) {
    struct Row {
        const char* open;
        const char* panel;
        const char* close;
    };
    const std::vector<Row> rows{
        {"MainPanel/Settings", "SettingPanel", "SettingPanel/Close"},
        {"MainPanel/Quit", "quitPanel", "quitPanel/Stay"},
    };
    skipReward();
    startMenu();
    // Each round has to end back on the main panel, because the next row's open button is there.
    // The garage camera is switched together with that panel.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.panel);
        press(row.open);
        EXPECT_TRUE(shown(row.panel));
        EXPECT_FALSE(shown("MainPanel"));
        EXPECT_FALSE(shown("GarageCam"));
        press(row.close);
        EXPECT_FALSE(shown(row.panel));
        EXPECT_TRUE(shown("MainPanel"));
        EXPECT_TRUE(shown("GarageCam"));
    }
    // The loop closed the quit panel with Stay, so it has to be opened again to reach Leave.
    press("MainPanel/Quit");
    press("quitPanel/Leave");
    EXPECT_TRUE(engine->app().quitRequested);
}

TEST_F(GUIManagerStartupTest, LinksOpenTheStorePageAndThePublisherOnlyWhenOnline) {
    skipReward();
    startMenu();
    // The offline round comes first, while the list of opened pages is still empty, so a single
    // wrongly opened page shows.
    engine->app().online = false;
    for (const char* link : {"MainPanel/Rate us", "MainPanel/Privacy", "MainPanel/More games"}) press(link);
    EXPECT_THAT(engine->app().openedUrls, IsEmpty());

    engine->app().online = true;
    for (const char* link : {"MainPanel/Rate us", "MainPanel/Privacy", "MainPanel/More games"}) press(link);
    const std::string storePage = "https://apps.quellbrook.example/store/apps/details?id=com.quellbrook.tractorfarm";
    // The order follows the presses: rating, privacy, more games. The first and last lead to the
    // same store page, and exactly three entries show that the offline presses were not kept for
    // later.
    EXPECT_THAT(engine->app().openedUrls, ElementsAre(storePage, "https://quellbrook.example/", storePage));
}

TEST_F(GUIManagerStartupTest, LinksFollowTheSettingsFileAndRefuseAnInsecurePublisherPage) {
    // The store link is built from two of these settings, the host and the app identifier. The
    // publisher page is plain http, which is the reason it is refused.
    restartWithSettings({{"app", {{"identifier", "org.example.farm"}}},
                         {"store", {{"host", "shop.example"}}},
                         {"publisher", {{"home", "http://plain.example/"}}}});
    skipReward();
    startMenu();
    // The refused link is pressed first, to show that it does not stop the next one from opening.
    press("MainPanel/Privacy");
    press("MainPanel/Rate us");
    EXPECT_THAT(engine->app().openedUrls, ElementsAre("https://shop.example/store/apps/details?id=org.example.farm"));
    EXPECT_TRUE(logged(qb::LogLevel::Error, "\"publisher.home\""));
}

// Focus keeps the clock it found, so the menu frozen behind the reward stays frozen.
TEST_F(GUIManagerStartupTest, FocusPausesAudioAndGivesBackTheTimeScaleItFound) {
    struct Row {
        const char* name;
        bool rewardTaken;
        int losses;
        float before;
    };
    const std::vector<Row> rows{
        {"menu running", true, 1, 1},
        {"focus lost twice before it returns", true, 2, 1},
        {"behind the reward panel", false, 1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The mark is written as 0 as well as 1, since the last row needs the reward offered again
        // after rows that had it taken.
        setPref(PrefKeys::PanelShown, row.rewardTaken ? 1 : 0);
        startMenu();
        ASSERT_EQ(qb::Time::scale(), row.before);
        // On a second loss the scale is already 0. If that were remembered over the first, focus
        // would give back 0 instead of 1.
        for (int i = 0; i < row.losses; ++i) engine->setFocus(false);
        EXPECT_TRUE(qb::Audio::paused());
        EXPECT_EQ(qb::Time::scale(), 0);
        engine->setFocus(true);
        EXPECT_FALSE(qb::Audio::paused());
        EXPECT_EQ(qb::Time::scale(), row.before);
    }
    // The reward still unfreezes the menu after focus came back.
    press("StartRewardPanel/Card/Collect");
    EXPECT_EQ(qb::Time::scale(), 1);
}

// Each operation stops at its own first failing step; start-up keeps the steps before it.
TEST_F(GUIManagerStartupTest, AFailingStartUpStepLeavesTheLaterStepsUndone) {
    // Stored so that the check on controlNumber below means something: 0 instead of 2 shows that
    // start-up stopped before it took over the scheme.
    setPref(PrefKeys::controls, 2);
    // No coin text: step 7 fails. No music toggles either: setSound fails inside itself only.
    loadMiniMenu({{{"name", "Lock A"}}, {{"name", "Lock B"}}, {{"name", "Reward"}, {"active", false}}},
                 {{"locks", {"Lock A", "Lock B"}}, {"StartRewardPanel", "Reward"}});
    frames(1, kFrame);

    EXPECT_EQ(pref(PrefKeys::Sound), 1);
    EXPECT_EQ(pref(PrefKeys::SFX), 1);
    EXPECT_EQ(pref(PrefKeys::Player(1)), 1);
    // The reward was never taken, yet the clock runs and its panel stays hidden: offering it comes
    // after the failing step.
    EXPECT_EQ(qb::Time::scale(), 1);
    // Two locks in this scene give a total of 3, one more than the number of locks.
    EXPECT_EQ(GUIManager::totalLevel, 3);
    EXPECT_EQ(engine->scheduler().pendingCalls(), 0u) << "the lock refresh comes after the failing step";
    EXPECT_FALSE(shown("Reward"));
    // A start-up that runs to its end leaves this false, as the fresh install test checks, so true
    // marks the one that was cut short.
    EXPECT_TRUE(GUIManager::isAppOpen);
    EXPECT_EQ(GUIManager::instance->controlNumber, 0);
    EXPECT_THAT(errors(), IsEmpty()) << "the catch-all stops silently";
}

} // namespace
