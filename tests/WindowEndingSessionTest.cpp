// The game's window as a player meets it, with real keys and clicks on a virtual display: level 1
// walked to the tractor and driven, level 4 driven from the start, each round its winding road to
// the finish. The finished level stays finished however long the complete panel is looked at,
// and Next opens the next level. The pictures stay in window-endings/ of the build folder.
#include "support/DriverProcess.h"
#include "support/WindowSession.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

constexpr int kTickFrames = 3;           // a player's look at the screen, every twentieth of a second
constexpr int kMostTicks = 4000;         // far more than any road takes
constexpr float kReached = 3;            // metres from a point of the line that count as there
constexpr float kSteerFrom = 4;          // degrees off the line before a steering key goes down
constexpr float kSteerTo = 1;            // and back within this before it comes up
constexpr float kCruise = 6, kCornering = 3;   // metres per second
constexpr int kWaitSeconds = 400;
constexpr int kWalkSpeed = 4;    // times real time, while nothing needs steering
constexpr int kWaitSpeed = 20;
constexpr std::uint32_t kButtonGreen = 0x3aa845;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

struct Point {
    float x = 0, z = 0;
};

std::string quoted(const std::string& text) { return "\"" + text + "\""; }
float wrap(float degrees) { return std::remainder(degrees, 360.0f); }

// The road's racing line in the world, as the level's data lays it out.
std::vector<Point> racingLine(int level) {
    TempDir player;
    DriverProcess game(QB_SOURCE_DATA_DIR, player.path());
    game.ok("prefs set levelNumber " + std::to_string(level));
    game.ok("load GamePlay");
    const std::string line = quoted("Levels/Level " + std::to_string(level) + "/Course/Racing line");
    const int count = game.ok("get " + line)["children"].get<int>();
    std::vector<Point> points;
    for (int i = 0; i < count; ++i) {
        const json at = game.ok("get " + line + "/[" + std::to_string(i) + "]")["position"];
        points.push_back({at[0].get<float>(), at[2].get<float>()});
    }
    return points;
}

// Drives with the arrow keys through each point of the line in turn, from the first one ahead,
// as a player watching the screen would, until the finish holds the tractor; false if it never does.
bool driveToTheFinish(WindowSession& window, const std::vector<Point>& line) {
    std::size_t next = 0;
    Point last{};
    bool moving = false;
    for (int tick = 0; tick < kMostTicks; ++tick) {
        const json& body = window.state()["steered"];
        if (body.is_null()) return false;
        const Point here{body["position"][0].get<float>(), body["position"][2].get<float>()};
        const float heading = body["heading"].get<float>();
        if (moving && body["held"] == true) return true;
        moving = moving || body["held"] == false;
        const auto bearing = [&](Point p) { return wrap(std::atan2(p.x - here.x, p.z - here.z) * kRadToDeg - heading); };
        while (next < line.size() &&
               (std::hypot(line[next].x - here.x, line[next].z - here.z) < kReached || std::fabs(bearing(line[next])) > 100)) {
            ++next;
        }
        // Past the last point the road runs on to the finish.
        const float error = next < line.size() ? bearing(line[next]) : 0;
        const float speed = tick == 0 ? 0 : std::hypot(here.x - last.x, here.z - last.z) * 60 / (kTickFrames * window.state()["speed"].get<float>());
        last = here;
        HeldKeys keys = window.keys();
        keys.right = error > (keys.right ? kSteerTo : kSteerFrom);
        keys.left = error < -(keys.left ? kSteerTo : kSteerFrom);
        keys.up = speed < (std::fabs(error) > 30 ? kCornering : kCruise);
        window.hold(keys);
        window.frames(kTickFrames);
    }
    return false;
}

bool steering(const json& state, const std::string& name) { return state["steered"].is_object() && state["steered"]["name"] == name; }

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
    // The complete panel is on the picture: its Next button's green fills much of the button.
    void expectNextButtonIn(const std::filesystem::path& shot, const json& state) {
        for (const json& button : state["buttons"]) {
            if (button["name"] != "Next") continue;
            const int x = button["at"][0].get<int>(), y = button["at"][1].get<int>();
            EXPECT_GT(WindowSession::shareOf(shot, x - 60, y - 35, 120, 70, kButtonGreen), 0.4) << shot;
            return;
        }
        ADD_FAILURE() << "no Next button at " << state.dump();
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
    const std::vector<Point> line = racingLine(level);
    ASSERT_GT(line.size(), 2u);
    WindowSession window({"--play", n}, player.path());
    ASSERT_EQ(window.fault(), "");

    // The instruction panel, and its start (level 1's walks).
    const std::string start = level == 1 ? "Walk" : "Start";
    ASSERT_TRUE(window.awaitButton(start, 600));
    ASSERT_TRUE(window.click(start));
    ASSERT_TRUE(window.awaitInput([](const json& s) { return !WindowSession::shows(s, "InstructionPanel"); }, "the panel gone"));
    window.hold({.up = true});
    if (level == 1) {
        // Up walks the farmer into the tractor's place; the tractor stands there after the fade.
        ASSERT_TRUE(window.awaitFrames([](const json& s) { return steering(s, "Farmer"); }, "the walk", 1, 60));
        window.speed(kWalkSpeed);
        ASSERT_TRUE(window.awaitFrames([](const json& s) { return steering(s, "Tractor") && s["steered"]["held"] == false; },
                                       "the hand-over", 1, 60 * 60));
        window.speed(1);
        EXPECT_FALSE(WindowSession::shows(window.state(), "StartHand")) << "the hint goes with the first drive";
    }
    ASSERT_TRUE(driveToTheFinish(window, line)) << "at " << window.state().dump();
    window.hold({});
    window.speed(kWaitSpeed);
    ASSERT_TRUE(window.awaitButton("Continue", 600));
    ASSERT_TRUE(window.click("Continue"));
    ASSERT_TRUE(window.awaitButton("Next", 600));
    const std::filesystem::path finished = picture("complete");
    ASSERT_TRUE(window.screenshot(finished));
    expectNextButtonIn(finished, window.state());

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
    expectNextButtonIn(later, window.state());
    EXPECT_EQ(window.state()["events"], json::array({"LevelStart" + n, "LevelComplete" + n}));

    ASSERT_TRUE(window.click("Next"));
    const std::string opened = "LevelStart" + std::to_string(level + 1);
    ASSERT_TRUE(window.awaitButton("Start", 600)) << "the next level's instruction panel";
    EXPECT_EQ(window.state()["events"], json::array({"LevelStart" + n, "LevelComplete" + n, opened}));
    EXPECT_EQ(window.finish(), 0) << window.log();
}

INSTANTIATE_TEST_SUITE_P(WalkedAndDriven, WindowEndingSessionTest, ::testing::Values(1, 4));

} // namespace
