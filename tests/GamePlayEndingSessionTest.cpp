// Driver sessions against the game binary on the real data, with the run-wide services of the
// first scene: levels driven with the keys alone to their end, and what a finished, paused or
// worked-out play does afterwards.
#include "support/DriveAutopilot.h"
#include "support/DriverProcess.h"
#include "support/GameSession.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using nlohmann::json;
using ::testing::Contains;
using ::testing::Not;

namespace {

std::string quoted(const std::string& text) { return "\"" + text + "\""; }
// Level 1's panel shows the walk button; the other levels show the start button, which brings
// out the walking controls in a level that starts on foot.
std::string startButton(int level) { return level == 1 ? "press InstructionPanel/Card/Walk" : "press InstructionPanel/Card/Start"; }

class EndingSession : public GameSession {
public:
    // The first scene brings the analytics reporter and the ad manager, then the level opens.
    void openLevel(int level) {
        add("start");
        add("frames 2");
        add("prefs set levelNumber " + std::to_string(level));
        add("load GamePlay");
        add("frames 1");
    }
    void run(const std::filesystem::path& userDir) {
        GameSession::run(userDir);
        ASSERT_EQ(status, 0) << log;
        ASSERT_EQ(answers.size(), size()) << log;
        for (std::size_t i = 0; i < answers.size(); ++i) ASSERT_EQ(answers[i]["ok"], true) << "answer " << i << ": " << answers[i];
    }
};

class GamePlayEndingSessionTest : public ::testing::TestWithParam<int> {
protected:
    TempDir userDir;
};

// Level 1 walks the farmer to the tractor and drives on, level 4 drives from the start, both with
// the driving keys alone, round the winding road to the finish line. The finished level stays
// finished however long the player looks at the complete panel, and Next goes on to the next level.
TEST_P(GamePlayEndingSessionTest, ALevelDrivenToItsFinishStaysCompleteAndNextGoesOn) {
    const int level = GetParam();
    DriverProcess game(QB_SOURCE_DATA_DIR, userDir.path());
    DriveAutopilot<DriverProcess> pilot(game);
    // The first scene brings the analytics reporter and the ad manager, then the level opens.
    game.ok("start");
    game.ok("frames 2");
    pilot.open(level);
    game.ok(startButton(level));
    EXPECT_EQ(game.ok("get FarmerControls")["visible"], level == 1);
    EXPECT_EQ(game.ok("drive 1 0")["steering"], level == 1 ? "Farmer" : "Tractor");
    // The walk and the hand-over, or the hold at the start, until the keys let the tractor go.
    json tractor;
    for (int i = 0; i < 1000; ++i) {
        tractor = game.ok("get Tractor");
        if (tractor["visible"] == true && tractor["kinematic"] == false) break;
        game.ok("frames 3");
    }
    EXPECT_EQ(tractor["kinematic"], false) << "the keys alone let the tractor go";
    EXPECT_EQ(game.ok("get StartHand")["visible"], false) << "the hint to the controls goes with the first drive";
    EXPECT_FALSE(pilot.through(pilot.racingLine(level))) << "the finish holds the tractor at " << pilot.here().x << "," << pilot.here().z;
    EXPECT_TRUE(pilot.held());
    game.ok("drive 0 0");
    game.ok("run 5.5");
    EXPECT_EQ(game.ok("get PreCompletePanel")["visible"], true);
    game.ok("press PreCompletePanel/Card/Continue");
    game.ok("run 400");
    EXPECT_EQ(game.ok("get CompletePanel")["visible"], true);
    EXPECT_EQ(game.ok("get FailPanel")["visible"], false);
    const json buttons = game.ok("buttons")["buttons"];
    std::vector<std::string> offered;
    for (const json& button : buttons) offered.push_back(button["name"]);
    EXPECT_THAT(offered, Contains("Next"));
    EXPECT_EQ(game.ok("get HUD/Timer/TimeBar")["visible"], true) << "the countdown stopped where the level ended";
    const std::string n = std::to_string(level);
    EXPECT_EQ(game.ok("analytics")["events"], json::array({"LevelStart" + n, "LevelComplete" + n}));
    game.ok("press CompletePanel/Card/Next");
    game.ok("run 5.2");
    EXPECT_EQ(game.ok("field LevelManager.levelNumber")["value"], level + 1);
    const json later = game.ok("analytics")["events"];
    EXPECT_THAT(later, Contains("LevelStart" + std::to_string(level + 1)));
    EXPECT_THAT(later, Not(Contains("LevelFail" + n)));
}

INSTANTIATE_TEST_SUITE_P(WalkedAndDriven, GamePlayEndingSessionTest, ::testing::Values(1, 4));

// A pause and resume in the two seconds between the finish line and its fade keep the tractor
// held where it stopped, gas held or not, and the controls away; the panels follow as ever.
TEST(GamePlayFinishSessionTest, PauseAndResumeRightAfterTheFinishKeepTheTractorHeld) {
    TempDir userDir;
    EndingSession s;
    s.openLevel(4);
    s.add("press InstructionPanel/Card/Start");
    s.add("drive 1 0");
    s.add("run 2");
    s.add("contact enter Tractor " + quoted("Levels/Level 4/Course/Finish"));
    s.add("run 0.5");
    const auto stopped = s.add("get Tractor");
    s.add("press HUD/PauseBtn");
    s.add("press PausePanel/Card/Resume");
    s.add("run 1");
    const auto resumed = s.add("get Tractor");
    const auto controls = s.add("get Controls");
    s.add("run 4");
    const auto panel = s.add("get PreCompletePanel");
    const auto still = s.add("get Tractor");
    s.run(userDir.path());
    EXPECT_EQ(s.answer(stopped)["kinematic"], true);
    for (const auto tractor : {resumed, still}) {
        EXPECT_EQ(s.answer(tractor)["kinematic"], true);
        EXPECT_EQ(s.answer(tractor)["position"], s.answer(stopped)["position"]);
    }
    EXPECT_EQ(s.answer(controls)["visible"], false);
    EXPECT_EQ(s.answer(panel)["visible"], true);
}

// Pausing during any walk to the tractor keeps the walk: the tractor stays away and the input
// still steers the farmer.
TEST(GamePlayWalkSessionTest, PauseAndResumeDuringEveryWalkKeepTheFarmerOnFoot) {
    for (int level : {1, 13, 28, 43, 58}) {
        SCOPED_TRACE(level);
        TempDir userDir;
        EndingSession s;
        s.openLevel(level);
        s.add(startButton(level));
        s.add("press HUD/PauseBtn");
        s.add("press PausePanel/Card/Resume");
        const auto tractor = s.add("get Tractor");
        const auto controls = s.add("get Controls");
        const auto walking = s.add("get FarmerControls");
        const auto steering = s.add("drive 0 1");
        s.run(userDir.path());
        EXPECT_EQ(s.answer(tractor)["active"], false);
        EXPECT_EQ(s.answer(controls)["visible"], false);
        EXPECT_EQ(s.answer(walking)["visible"], true);
        EXPECT_EQ(s.answer(steering)["steering"], "Farmer");
    }
}

// A harvester that sweeps more crop patches in the step that completes the field does not bring
// the field bar back behind the panels.
TEST(GamePlayFieldSessionTest, PatchesSweptWithTheCompletingOneKeepTheFieldBarAway) {
    TempDir userDir;
    EndingSession s;
    s.openLevel(8);
    s.add("press InstructionPanel/Card/Start");
    const std::string field = "Levels/Level 8/Field";
    s.add("contact stay Tractor/Tools/Harvester " + quoted(field));
    for (int n = 1; n <= 205; ++n) s.add("contact stay Tractor/Tools/Harvester " + quoted(field + "/Patch " + std::to_string(n)));
    const auto bar = s.add("get HUD/FieldBar");
    const auto inUse = s.add("field GameManager.isFieldBar");
    s.add("run 5.2");
    const auto panel = s.add("get PreCompletePanel");
    const auto still = s.add("get HUD/FieldBar");
    s.run(userDir.path());
    EXPECT_EQ(s.answer(bar)["visible"], false);
    EXPECT_EQ(s.answer(inUse)["value"], false);
    EXPECT_EQ(s.answer(panel)["visible"], true);
    EXPECT_EQ(s.answer(still)["visible"], false);
}

} // namespace
