// The route from the garage to a level, the level locks and the crop-group markers, on the
// real "MainMenu" scene.
#include "support/MenuFixture.h"

#include "engine/SceneLibrary.h"

#include "game/shell/PrefKeys.h"

#include <gmock/gmock.h>

#include <optional>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Follows the menu's panels from the main panel to the start of the gameplay load, and checks what
// stored progress opens on the way. Progress is stored first and the menu started after it, then
// the tests walk by pressing buttons, or call a menu method directly where a button is covered or
// the walk does not matter. After a step, the panels still shown are compared as a list, so one
// left open behind another is noticed. The timed parts run the engine for set spans around the
// menu's waits.
const char* const kGroupPanels[] = {"WheatPanel", "CottonPanel", "FlowerPanel", "SugarPanel"};
// Kept in route order, with the four group panels last as alternatives to one another; chainShown
// reports its names in this order.
const char* const kChain[] = {"MainPanel", "TractorPanel", "DiffPanel", "EnviPanel", "SeasonPanel",
                              "TimePanel", "ModePanel", "WheatPanel", "CottonPanel", "FlowerPanel", "SugarPanel"};

// Levels count from 1, with 15 to a group: level 15 gives 14 / 15 = 0, the wheat panel, and level
// 16 gives 15 / 15 = 1, the cotton panel. Only levels 1 to 60 stay inside the array.
std::string groupPanelOf(int level) { return kGroupPanels[(level - 1) / 15]; }
// Level numbers run on across the groups, so level 21 is "CottonPanel/Level 21", not the sixth of
// its panel by name.
std::string levelPath(int level) { return groupPanelOf(level) + "/Level " + std::to_string(level); }

class GUIManagerRouteTest : public MenuFixture {
protected:
    // Both preferences must be stored before the menu starts. The short run afterwards gives it
    // time to apply the progress to the locks and markers.
    void startPlayed(int levelPlayed) {
        setPref(PrefKeys::PanelShown, 1);
        setPref(PrefKeys::LevelPlayed, levelPlayed);
        startMenu();
        run(0.35);
    }
    // The panels of the chain now shown, in chain order.
    std::vector<std::string> chainShown() const {
        std::vector<std::string> out;
        for (const char* panel : kChain) {
            if (shown(panel)) out.push_back(panel);
        }
        return out;
    }
    // Needs the main panel on display and ends with the time panel open, its Next not yet pressed.
    // An environment has to be picked on the way because that panel's Next is hidden until then.
    void walkToTimePanel() {
        press("MainPanel/Play");
        press("TractorPanel/Select");
        press("DiffPanel/Next");
        press("EnviPanel/Riverside");
        press("EnviPanel/Next");
        press("SeasonPanel/Next");
    }
};

TEST_F(GUIManagerRouteTest, ProgressOpensLevelsAndTakesAwayGroupMarkers) {
    struct Row {
        int played;
        bool cotton, flower, sugar;   // markers still shown
    };
    // A marker goes when the first level of its group opens. With 14 played, level 15 is the
    // newest and still wheat; with 15, level 16 opens and the cotton marker goes. Flower follows
    // at 30 and sugar at 45, and the rows on either side pin those limits.
    const std::vector<Row> rows{
        {0, true, true, true},    {14, true, true, true},    {15, false, true, true},  {16, false, true, true},
        {29, false, true, true},  {30, false, false, true},  {45, false, false, false}, {59, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "LevelPlayed " << row.played);
        startPlayed(row.played);
        for (int level = 1; level <= 60; ++level) {
            const bool open = level <= row.played + 1;
            // The level panels are closed at this point, so the object's own active flag is read
            // instead of whether it is on display.
            ASSERT_EQ(at(levelPath(level) + "/Open").activeSelf(), open) << "level " << level;
            // Level 1 is open from the start and has no lock to look up.
            if (level > 1) {
                ASSERT_EQ(at(levelPath(level) + "/Lock").activeSelf(), !open) << "level " << level;
            }
        }
        EXPECT_EQ(at("ModePanel/Cotton/CottonLock").activeSelf(), row.cotton);
        EXPECT_EQ(at("ModePanel/Flower/FlowerLock").activeSelf(), row.flower);
        EXPECT_EQ(at("ModePanel/Sugar/SugarLock").activeSelf(), row.sugar);
        EXPECT_THAT(errors(), IsEmpty());
    }
}

// The walk ends silently at the end of the lists; startSubMethod still refreshes the markers.
TEST_F(GUIManagerRouteTest, TheLockWalkStopsAtTheEndOfItsLists) {
    setPref(PrefKeys::PanelShown, 1);
    // Progress of 40 runs far past the three levels and two locks listed here. It is also beyond
    // 15 and 30 but short of 45, so the cotton and flower markers must go and the sugar one must
    // stay.
    setPref(PrefKeys::LevelPlayed, 40);
    loadMiniMenu({{{"name", "Open 1"}}, {{"name", "Open 2"}, {"active", false}}, {{"name", "Open 3"}, {"active", false}},
                  {{"name", "Lock 2"}}, {{"name", "Lock 3"}}, {{"name", "Cotton"}}, {{"name", "Flower"}}, {{"name", "Sugar"}},
                  {{"name", "Coins"}, {"components", {{"text", qb::Json::object()}}}}},
                 {{"levels", {"Open 1", "Open 2", "Open 3"}}, {"locks", {"Lock 2", "Lock 3"}}, {"CottonLock", "Cotton"},
                  {"FlowerLock", "Flower"}, {"SugarLock", "Sugar"}, {"coin_collect", "Coins"}});
    frames(1, kFrame);
    run(0.35);
    EXPECT_TRUE(shown("Open 3"));
    EXPECT_FALSE(shown("Lock 3"));
    EXPECT_FALSE(shown("Cotton"));
    EXPECT_FALSE(shown("Flower"));
    EXPECT_TRUE(shown("Sugar"));
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(GUIManagerRouteTest, TheWholeRouteForwardAndBack) {
    struct Step {
        const char* button;
        const char* panel;   // the one chain panel shown afterwards
    };
    // One continuous walk: each button is on the panel that the row before left open, so the rows
    // cannot be reordered. A null button stands for waiting three seconds.
    const std::vector<Step> route{
        {"MainPanel/Play", "TractorPanel"},
        {"TractorPanel/Select", "DiffPanel"},
        {"DiffPanel/Next", "EnviPanel"},
        {"EnviPanel/Plains", "EnviPanel"},
        {"EnviPanel/Next", "SeasonPanel"},
        {"SeasonPanel/Next", "TimePanel"},
        {"TimePanel/Next", "ModePanel"},
        {nullptr, "ModePanel"},   // the loading overlay lifts
        {"ModePanel/Wheat", "ModePanel"},
        {"ModePanel/Next", "WheatPanel"},
        {"WheatPanel/Back", "ModePanel"},
        {"ModePanel/Back", "TimePanel"},
        {"TimePanel/Back", "SeasonPanel"},
        {"SeasonPanel/Back", "EnviPanel"},
        {"EnviPanel/Back", "DiffPanel"},
        {"DiffPanel/Back", "TractorPanel"},
        {"TractorPanel/Back", "MainPanel"},
    };
    setPref(PrefKeys::PanelShown, 1);
    startMenu();
    for (const Step& step : route) {
        SCOPED_TRACE(step.button ? step.button : "3 seconds");
        if (step.button) {
            press(step.button);
        } else {
            run(3);
        }
        // The list must hold exactly this one name, so a panel that failed to close fails the step
        // as well.
        EXPECT_THAT(chainShown(), ElementsAre(step.panel));
    }
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(GUIManagerRouteTest, EnvironmentNextShowsOnlyAfterAPickOnEachVisit) {
    setPref(PrefKeys::PanelShown, 1);
    startMenu();
    press("MainPanel/Play");
    press("TractorPanel/Select");
    press("DiffPanel/Next");
    EXPECT_FALSE(shown("EnviPanel/Next"));
    press("EnviPanel/Hills");
    EXPECT_TRUE(shown("EnviPanel/Next"));
    // Leaves the panel and enters it a second time, with the pick of Hills made on the first
    // visit.
    press("EnviPanel/Back");
    press("DiffPanel/Next");
    EXPECT_FALSE(shown("EnviPanel/Next")) << "hidden when the panel was left";
    press("EnviPanel/Plains");
    press("EnviPanel/Next");
    // Comes back to the environment panel from the other side, where the pick of Plains must not
    // count any more either.
    press("SeasonPanel/Back");
    EXPECT_FALSE(shown("EnviPanel/Next")) << "hidden when the panel was left forward";
}

TEST_F(GUIManagerRouteTest, LeavingTheTimePanelShowsModesUnderAThreeSecondOverlay) {
    setPref(PrefKeys::PanelShown, 1);
    startMenu();
    walkToTimePanel();
    press("TimePanel/Next");
    EXPECT_TRUE(shown("loadPanel"));
    EXPECT_FALSE(engine->ui().clickable(at("ModePanel/Back").id())) << "the overlay covers the mode panel";
    // 2.95 seconds are just short of the wait and 3.05 just past it, so both an early and a late
    // end are caught.
    run(2.95);
    EXPECT_TRUE(shown("loadPanel"));
    run(0.1);
    EXPECT_FALSE(shown("loadPanel"));
    EXPECT_TRUE(engine->ui().clickable(at("ModePanel/Back").id()));
}

TEST_F(GUIManagerRouteTest, ModeChoiceOpensTheChosenGroupWhateverItsMarker) {
    struct Row {
        const char* name;
        std::vector<int> modeButtons;   // ModeButton arguments before ModeNextButton
        const char* opened;             // nullptr: the mode panel stays
    };
    // The index counts groups from 0, so 1 is cotton and 3 is sugar, and a fresh menu acts as if 0
    // had been picked. 4 is the first index past the groups: with it, or with a negative one, the
    // mode panel stays open.
    const std::vector<Row> rows{
        {"no pick on a fresh menu", {}, "WheatPanel"},
        {"sugar while its marker shows", {3}, "SugarPanel"},
        {"the last pick counts", {2, 1}, "CottonPanel"},
        {"beyond the groups", {4}, nullptr},
        {"negative", {-1}, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        startPlayed(0);
        walkToTimePanel();
        press("TimePanel/Next");
        run(3);
        // Called directly because at progress 0 the markers cover the cotton, flower and sugar
        // buttons, and a press would not reach them.
        for (int index : row.modeButtons) call("ModeButton", index);
        // Next appears after a pick of whatever index, even 4 or -1; the range matters only when
        // Next is used.
        EXPECT_EQ(shown("ModePanel/Next"), !row.modeButtons.empty());
        call("ModeNextButton");
        EXPECT_EQ(shown("ModePanel"), row.opened == nullptr);
        if (row.opened) {
            EXPECT_TRUE(shown(row.opened));
        }
        EXPECT_TRUE(at("ModePanel/Sugar/SugarLock").activeSelf()) << "the markers are the scene's";
    }
}

TEST_F(GUIManagerRouteTest, GroupButtonsOpenTheirLevelPanelsOnceUnlocked) {
    // In the same order as kGroupPanels, because one index picks from both arrays.
    const char* const groups[] = {"Wheat", "Cotton", "Flower", "Sugar"};
    startPlayed(0);
    walkToTimePanel();
    press("TimePanel/Next");
    run(3);
    for (const char* locked : {"Cotton", "Flower", "Sugar"}) {
        EXPECT_FALSE(engine->ui().clickable(at(std::string("ModePanel/") + locked + "/Levels").id())) << locked;
        EXPECT_FALSE(engine->ui().clickable(at(std::string("ModePanel/") + locked).id())) << locked;
    }

    // 45 is the lowest progress at which all three markers are gone.
    startPlayed(45);
    walkToTimePanel();
    press("TimePanel/Next");
    run(3);
    for (int group = 0; group < 4; ++group) {
        SCOPED_TRACE(groups[group]);
        press(std::string("ModePanel/") + groups[group] + "/Levels");
        EXPECT_THAT(chainShown(), ElementsAre(kGroupPanels[group]));
        press(std::string(kGroupPanels[group]) + "/Back");
        EXPECT_THAT(chainShown(), ElementsAre("ModePanel"));
    }
}

TEST_F(GUIManagerRouteTest, ALockedLevelCannotBePressedAnOpenOneStoresItsNumber) {
    // 20 levels played open level 21 but not 22. Both are in the cotton group, which starts at 16.
    startPlayed(20);
    walkToTimePanel();
    press("TimePanel/Next");
    run(3);
    press("ModePanel/Cotton/Levels");
    EXPECT_FALSE(engine->ui().clickable(at(levelPath(22)).id()));
    press(levelPath(21));
    EXPECT_EQ(pref(PrefKeys::levelNumber), 21);
    // An earlier level stays open, and picking it replaces the number just stored.
    press(levelPath(16));
    EXPECT_EQ(pref(PrefKeys::levelNumber), 16);
}

TEST_F(GUIManagerRouteTest, EveryLevelButtonStoresItsOwnNumberOnceOpen) {
    // 59 is the lowest progress that opens level 60, the last one.
    startPlayed(59);
    walkToTimePanel();
    press("TimePanel/Next");
    run(3);
    const char* const groups[] = {"Wheat", "Cotton", "Flower", "Sugar"};
    for (int group = 0; group < 4; ++group) {
        press(std::string("ModePanel/") + groups[group] + "/Levels");
        // Group 1 runs from 1 * 15 + 1 = 16 to 1 * 15 + 15 = 30.
        for (int level = group * 15 + 1; level <= group * 15 + 15; ++level) {
            press(levelPath(level));
            EXPECT_EQ(pref(PrefKeys::levelNumber), level);
        }
        press(std::string(kGroupPanels[group]) + "/Back");
    }
}

TEST_F(GUIManagerRouteTest, LevelNextLoadsGamePlaySixSecondsLaterWithThePickedLevel) {
    // Halves add up exactly in binary floating point, so twelve frames make 6.0 seconds with no
    // rounding to blur the limit.
    constexpr double kStep = 0.5;
    startPlayed(12);
    walkToTimePanel();
    press("TimePanel/Next");
    run(3);
    press("ModePanel/Wheat/Levels");
    press(levelPath(13));
    press("WheatPanel/Next");
    EXPECT_TRUE(shown("loadPanel"));
    EXPECT_EQ(pref(PrefKeys::levelNumber), 13);

    // 11 * 0.5 = 5.5 seconds, one frame short of the wait.
    frames(11, kStep);
    EXPECT_FALSE(engine->loading());
    frames(1, kStep);
    EXPECT_TRUE(engine->loading()) << "the background load starts at 6 seconds";
    EXPECT_EQ(engine->currentScene(), "MainMenu");
    EXPECT_TRUE(shown("loadPanel")) << "the overlay stays until the menu is replaced";

    // The load takes as many frames as the engine's options say, after which it is over whether or
    // not the scene could be loaded.
    frames(engine->options().backgroundLoadFrames, kStep);
    EXPECT_FALSE(engine->loading());
    if (engine->scenes().has("GamePlay")) {
        EXPECT_EQ(engine->currentScene(), "GamePlay");
    } else {
        EXPECT_TRUE(logged(qb::LogLevel::Error, "Scene \"GamePlay\" was not loaded"));
    }
    EXPECT_EQ(pref(PrefKeys::levelNumber), 13);
}

// Nothing picked since install, or a stored value no level has: the first level is played.
TEST_F(GUIManagerRouteTest, LevelNextPlaysTheFirstLevelWhenNoneCanBeSetUp) {
    struct Row {
        std::optional<int> stored;
        int played;
    };
    // 1 to 60 are levels and are kept, both ends included. 0, -4 and 61 fall outside and give
    // level 1, as does an absent key.
    const std::vector<Row> rows{{std::nullopt, 1}, {0, 1}, {-4, 1}, {61, 1}, {1, 1}, {37, 37}, {60, 60}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stored ? std::to_string(*row.stored) : "absent");
        if (row.stored) {
            setPref(PrefKeys::levelNumber, *row.stored);
        } else {
            // An absent key is a case of its own, apart from a stored 0.
            engine->prefs().deleteKey(PrefKeys::levelNumber);
        }
        startPlayed(0);
        call("LevelNextBtnClick");
        EXPECT_EQ(pref(PrefKeys::levelNumber), row.played);
        EXPECT_TRUE(shown("loadPanel"));
    }
}

TEST_F(GUIManagerRouteTest, OverlayAndLevelWaitsStandStillWithoutFocus) {
    constexpr double kStep = 0.5;
    startPlayed(0);
    call("TimeNextBtnClick");
    engine->setFocus(false);
    // 60 * 0.5 = 30 seconds without focus, ten times the overlay's wait: if they counted, the
    // overlay would be gone.
    frames(60, kStep);
    EXPECT_TRUE(shown("loadPanel"));
    engine->setFocus(true);
    // The full 6 * 0.5 = 3 seconds still have to pass once the focus is back.
    frames(6, kStep);
    EXPECT_FALSE(shown("loadPanel"));

    call("LevelNextBtnClick");
    engine->setFocus(false);
    frames(60, kStep);
    EXPECT_FALSE(engine->loading());
    engine->setFocus(true);
    // The same for the six-second wait: 5.5 focused seconds are not enough, and the next frame
    // completes it.
    frames(11, kStep);
    EXPECT_FALSE(engine->loading());
    frames(1, kStep);
    EXPECT_TRUE(engine->loading());
}

} // namespace
