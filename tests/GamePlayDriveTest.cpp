// Driver sessions on the real "GamePlay" scene in which only `drive` moves anything: every
// trigger rule fires from real contacts (never `contact` or `move`). A small autopilot reads the
// tractor's pose between short stretches of driving, as a player watches the screen.
#include "support/DriveAutopilot.h"
#include "support/DriverProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using nlohmann::json;

class GamePlayDriveTest : public ::testing::Test {
protected:
    bool visible(const std::string& ref) { return game.ok("get " + ref).value("visible", false); }
    json field(const std::string& ref) { return game.ok("field " + ref)["value"]; }
    int coins() { return game.ok("prefs get coin_collect")["value"].get<int>(); }

    TempDir userDir;
    DriverProcess game{QB_SOURCE_DATA_DIR, userDir.path()};
    DriveAutopilot<DriverProcess> pilot{game};
};

TEST_F(GamePlayDriveTest, ACoinIsCollectedOnceAndTheFinishLineEndsTheRun) {
    pilot.open(4);
    pilot.start();
    const std::size_t coinsShown = game.ok("find Coin")["ids"].size();
    ASSERT_EQ(coinsShown, 15u) << "thirteen on the racing line, two up the side road";
    // Into the first coin, and a second standing in it.
    pilot.through({pilot.place("\"Levels/Level 4/Course/Coins/Coin 1\"")});
    pilot.stop();
    game.ok("run 1");
    EXPECT_EQ(field("GameManager.LevelCoins"), 100);
    EXPECT_EQ(coins(), 100);
    EXPECT_EQ(game.ok("find Coin")["ids"].size(), coinsShown - 1) << "gone 0.7 seconds after";
    // Along the road, round its bends, through every coin on the line to the finish.
    EXPECT_FALSE(pilot.through(pilot.racingLine(4)));
    EXPECT_TRUE(pilot.held()) << "the finish holds the tractor";
    EXPECT_EQ(field("GameManager.LevelCoins"), 1300);
    EXPECT_FALSE(visible("Controls"));
    game.ok("run 5.1");
    EXPECT_TRUE(visible("PreCompletePanel"));
}

TEST_F(GamePlayDriveTest, DrivingOntoTheFieldStartsCircle) {
    pilot.open(3);
    pilot.start();
    pilot.follow({0, 0}, {0, 6}, 0);
    EXPECT_EQ(game.ok("get Tractor")["state"], "drive");
    pilot.follow({0, 0}, {0, 16}, 0);
    EXPECT_EQ(game.ok("get Tractor")["state"], "circle");
}

TEST_F(GamePlayDriveTest, TheHarvesterHeadWorksAGrassFieldToTheEnd) {
    pilot.open(9);
    pilot.start();
    const std::size_t coinsShown = game.ok("find Coin")["ids"].size();
    pilot.workGrassField();
    ASSERT_TRUE(pilot.held()) << "the field completed at " << pilot.here().x << "," << pilot.here().z;
    const auto pickedUp = static_cast<int>(coinsShown - game.ok("find Coin")["ids"].size());
    EXPECT_EQ(coins(), 100 + 100 * pickedUp) << "one completion, and the coins driven through";
    EXPECT_EQ(game.ok("get HUD/FieldBar/[0]")["fill"], 1.0);
    game.ok("run 5.1");
    EXPECT_TRUE(visible("PreCompletePanel"));
}

TEST_F(GamePlayDriveTest, TheTrailerTakesEveryCreatureItIsDrivenOver) {
    pilot.open(14);
    pilot.start();
    EXPECT_EQ(field("StartEnemies.EnemyCount"), 5);
    // The sheep trot away from the tractor: it goes after each in turn, wherever it has run.
    pilot.follow({0, 0}, {0, 12}, 0);
    for (int sheep = 1; sheep <= 5; ++sheep) {
        EXPECT_TRUE(pilot.chase("\"Levels/Level 14/Round-up/Sheep " + std::to_string(sheep) + "\"")) << "sheep " << sheep;
    }
    game.ok("drive 0 0");
    game.ok("run 6");
    EXPECT_EQ(field("StartEnemies.EnemyCount"), 0);
    EXPECT_TRUE(game.ok("find Creature")["ids"].empty()) << "every creature destroyed";
    EXPECT_TRUE(visible("CompletePanel"));
}

TEST_F(GamePlayDriveTest, TheFarmerWalkedToTheTractorHandsItOver) {
    pilot.open(1);
    pilot.press("GameManager.CloseInstructionPanel");
    EXPECT_EQ(game.ok("drive 1 0")["steering"], "Farmer");
    for (int i = 0; i < 400 && field("GameManager.isFarmerControl") == true; ++i) game.ok("frames 3");
    EXPECT_EQ(field("GameManager.isFarmerControl"), false);
    EXPECT_FALSE(visible("Farmer"));
    EXPECT_TRUE(visible("FadePanel"));
    game.ok("drive 0 0");
    game.ok("run 2.1");
    EXPECT_FALSE(visible("FadePanel"));
    EXPECT_NEAR(pilot.at().x, 0, 1e-3) << "on the level's start marker";
    EXPECT_NEAR(pilot.at().z, 0, 1e-3);
    EXPECT_EQ(game.ok("drive 0 0")["steering"], "Tractor");
}

// The keys drive from the first press, under every scheme: the held tractor needs no click on
// the gas button first.
TEST_F(GamePlayDriveTest, TheFirstKeyPressLetsTheHeldTractorGoUnderEveryScheme) {
    for (int controls : {0, 1, 2}) {
        SCOPED_TRACE(controls);
        pilot.open(4, controls);
        pilot.press("GameManager.lvlStart");
        game.ok("run 1");
        const json before = game.ok("get Tractor");
        ASSERT_EQ(before["kinematic"], true);
        game.ok("drive 1 0");
        game.ok("run 1");
        EXPECT_EQ(game.ok("get Tractor")["kinematic"], false);
        EXPECT_GT(pilot.at().z, 1);
        game.ok("drive 0 0");
    }
}

TEST_F(GamePlayDriveTest, EachControlSchemeShowsItsControlsAndTheKeysDriveUnderAll) {
    struct Row {
        int controls;
        bool buttons, wheel;
    };
    for (const Row& row : {Row{0, true, false}, Row{1, false, true}, Row{2, false, false}}) {
        SCOPED_TRACE(row.controls);
        pilot.open(4, row.controls);
        pilot.start();
        EXPECT_TRUE(visible("Controls/GasBtn"));
        EXPECT_TRUE(visible("Controls/Brake"));
        EXPECT_EQ(visible("Controls/Left"), row.buttons);
        EXPECT_EQ(visible("Controls/Right"), row.buttons);
        EXPECT_EQ(visible("Controls/Wheel"), row.wheel);
        game.ok("drive 1 0");
        game.ok("run 1");
        EXPECT_GT(pilot.at().z, 1);
    }
}

} // namespace
