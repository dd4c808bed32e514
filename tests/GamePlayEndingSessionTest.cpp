// Driver sessions against the game binary on the real data, with the run-wide services of the
// first scene: levels driven with the keys alone to their end, and what a finished, paused or
// worked-out play does afterwards.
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
    std::vector<std::string> buttonNames(std::size_t index) const {
        std::vector<std::string> names;
        for (const auto& button : answer(index)["buttons"]) names.push_back(button["name"]);
        return names;
    }
};

class GamePlayEndingSessionTest : public ::testing::TestWithParam<int> {
protected:
    TempDir userDir;
};

// Level 1 walks the farmer to the tractor and drives on, level 4 drives from the start, both with
// the up key held and nothing else, to the finish line. The finished level stays finished
// however long the player looks at the complete panel, and Next goes on to the next level.
TEST_P(GamePlayEndingSessionTest, ALevelDrivenToItsFinishStaysCompleteAndNextGoesOn) {
    const int level = GetParam();
    EndingSession s;
    s.openLevel(level);
    s.add(startButton(level));
    const auto walking = s.add("get FarmerControls");
    const auto steering = s.add("drive 1 0");
    s.add(level == 1 ? "run 12" : "run 3");   // the walk and the hand-over, or the first stretch of road
    const auto moved = s.add("get Tractor");
    // The road winds from here; the finish line is met as the tractor would meet it.
    s.add("contact enter Tractor " + quoted("Levels/Level " + std::to_string(level) + "/Course/Finish"));
    s.add("run 5.5");
    const auto finished = s.add("get PreCompletePanel");
    s.add("drive 0 0");
    s.add("press PreCompletePanel/Card/Continue");
    s.add("run 400");
    const auto complete = s.add("get CompletePanel");
    const auto failed = s.add("get FailPanel");
    const auto offered = s.add("buttons");
    const auto timer = s.add("get HUD/Timer/TimeBar");
    const auto events = s.add("analytics");
    s.add("press CompletePanel/Card/Next");
    s.add("run 5.2");
    const auto next = s.add("field LevelManager.levelNumber");
    const auto later = s.add("analytics");
    s.run(userDir.path());

    EXPECT_EQ(s.answer(walking)["visible"], level == 1);
    EXPECT_EQ(s.answer(steering)["steering"], level == 1 ? "Farmer" : "Tractor");
    EXPECT_EQ(s.answer(moved)["kinematic"], false) << "the keys alone let the tractor go";
    EXPECT_EQ(s.answer(finished)["visible"], true);
    EXPECT_EQ(s.answer(complete)["visible"], true);
    EXPECT_EQ(s.answer(failed)["visible"], false);
    EXPECT_THAT(s.buttonNames(offered), Contains("Next"));
    EXPECT_EQ(s.answer(timer)["visible"], true) << "the countdown stopped where the level ended";
    const std::string n = std::to_string(level);
    EXPECT_EQ(s.answer(events)["events"], json::array({"LevelStart" + n, "LevelComplete" + n}));
    EXPECT_EQ(s.answer(next)["value"], level + 1);
    EXPECT_THAT(s.answer(later)["events"], Contains("LevelStart" + std::to_string(level + 1)));
    EXPECT_THAT(s.answer(later)["events"], Not(Contains("LevelFail" + n)));
}

INSTANTIATE_TEST_SUITE_P(WalkedAndDriven, GamePlayEndingSessionTest, ::testing::Values(1, 4));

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
