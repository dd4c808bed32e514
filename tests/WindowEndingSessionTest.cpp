// The game's window as a player meets it, with real keys and clicks on a virtual display: level 1
// walked to the tractor and driven, level 4 driven from the start, each round its winding road to
// the finish. The finished level stays finished however long the complete panel is looked at,
// and Next opens the next level. The pictures stay in window-endings/ of the build folder.
#include "support/LevelByKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using nlohmann::json;

constexpr int kWaitSeconds = 400;
constexpr int kWaitSpeed = 20;

bool sentFail(const json& state) {
    for (const json& event : state["events"]) {
        if (event.get<std::string>().starts_with("LevelFail")) return true;
    }
    return false;
}

class WindowEndingSessionTest : public ::testing::TestWithParam<int> {
protected:
    std::filesystem::path picture(const std::string& name) const {
        const std::filesystem::path folder = std::filesystem::current_path() / "window-endings";
        std::filesystem::create_directories(folder);
        return folder / ("level-" + std::to_string(GetParam()) + "-" + name + ".png");
    }

    TempDir player;
};

TEST_P(WindowEndingSessionTest, ALevelDrivenWithTheKeysStaysCompleteAndNextOpensTheNext) {
#if defined(__SANITIZE_ADDRESS__)
    // The game's window loads the GL and bus libraries, whose allocations outlive it in modules
    // already unloaded; the normal build plays this session.
    GTEST_SKIP() << "the window's system libraries leak under the address sanitizer";
#endif
    const int level = GetParam();
    const std::string n = std::to_string(level);
    const std::vector<LevelByKeys::Point> line = LevelByKeys::racingLine(level);
    ASSERT_GT(line.size(), 2u);
    WindowSession window({"--play", n}, player.path());
    ASSERT_EQ(window.fault(), "");

    // The instruction panel, its start, and level 1's walk.
    ASSERT_TRUE(LevelByKeys::start(window, level)) << "at " << window.state().dump();
    ASSERT_TRUE(LevelByKeys::driveToTheFinish(window, line)) << "at " << window.state().dump();
    window.hold({});
    window.speed(kWaitSpeed);
    ASSERT_TRUE(window.awaitButton("Continue", 600));
    ASSERT_TRUE(window.click("Continue"));
    ASSERT_TRUE(window.awaitButton("Next", 600));
    const std::filesystem::path finished = picture("complete");
    ASSERT_TRUE(window.screenshot(finished));
    LevelByKeys::expectCompletePanelIn(finished, window.state());

    // Four hundred seconds on the complete panel, looked at every twenty.
    const double from = window.state()["time"].get<double>();
    while (window.state()["time"].get<double>() < from + kWaitSeconds) {
        window.frames(60);
        const json& s = window.state();
        ASSERT_TRUE(WindowSession::shows(s, "CompletePanel")) << s.dump();
        ASSERT_FALSE(WindowSession::shows(s, "FailPanel")) << s.dump();
        ASSERT_FALSE(sentFail(s)) << s.dump();
    }
    const std::filesystem::path later = picture("complete-400s");
    ASSERT_TRUE(window.screenshot(later));
    LevelByKeys::expectCompletePanelIn(later, window.state());
    EXPECT_EQ(window.state()["events"], json::array({"LevelStart" + n, "LevelComplete" + n}));

    ASSERT_TRUE(window.click("Next"));
    const std::string opened = "LevelStart" + std::to_string(level + 1);
    ASSERT_TRUE(window.awaitButton("Start", 600)) << "the next level's instruction panel";
    EXPECT_EQ(window.state()["events"], json::array({"LevelStart" + n, "LevelComplete" + n, opened}));
    EXPECT_EQ(window.finish(), 0) << window.log();
}

INSTANTIATE_TEST_SUITE_P(WalkedAndDriven, WindowEndingSessionTest, ::testing::Values(1, 4));

} // namespace
