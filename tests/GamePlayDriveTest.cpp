// Driver sessions on the real "GamePlay" scene in which only `drive` moves anything: every
// trigger rule fires from real contacts (never `contact` or `move`). A small autopilot reads the
// tractor's pose between short stretches of driving, as a player watches the screen.
#include "support/DriverProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using nlohmann::json;

constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

float wrap(float degrees) { return std::remainder(degrees, 360.0f); }
float clampUnit(float v) { return std::fmax(-1.0f, std::fmin(1.0f, v)); }

struct Point {
    float x = 0, z = 0;
};

// Drives the tractor by `drive` alone, in the level's own frame (its start marker at the
// origin, heading north along +z).
class Autopilot {
public:
    explicit Autopilot(DriverProcess& game) : game_(game) {}

    void open(int level, int controls = 0) {
        game_.ok("prefs set levelNumber " + std::to_string(level));
        game_.ok("prefs set CurrentPlayer 0");
        game_.ok("prefs set controls " + std::to_string(controls));
        game_.ok("load GamePlay");
        game_.ok("frames 2");
        const json start = game_.ok("get StartPoints/[" + std::to_string(level - 1) + "]")["position"];
        origin_ = {start[0].get<float>(), start[2].get<float>()};
    }
    // The instruction panel's start, the hold that follows it, and the gas button that lets go.
    void start() {
        press("GameManager.lvlStart");
        game_.ok("run 1");
        game_.ok("press Controls/GasBtn");
    }
    void press(const std::string& call) {
        const json buttons = game_.ok("buttons")["buttons"];
        for (const json& button : buttons) {
            for (const json& bound : button["calls"]) {
                if (bound == call) {
                    game_.ok("press #" + std::to_string(button["id"].get<std::uint64_t>()));
                    return;
                }
            }
        }
        ADD_FAILURE() << "no button calls " << call;
    }

    Point at() {
        const json tractor = game_.ok("get Tractor");
        heading_ = wrap(tractor["euler"][1].get<float>());
        held_ = tractor.value("kinematic", false);
        return {tractor["position"][0].get<float>() - origin_.x, tractor["position"][2].get<float>() - origin_.z};
    }
    float heading() const { return heading_; }
    bool held() const { return held_; }

    // A twentieth of a second of holding the controls; false once the tractor is held.
    bool tick(float throttle, float steer) {
        game_.ok("drive " + std::to_string(throttle) + " " + std::to_string(clampUnit(steer)));
        game_.ok("frames 3");
        here_ = at();
        return !held_ && ++ticks_ < kMostTicks;
    }
    // Backs up, nose held straight, until the tractor is south of `z`.
    void backTo(float z) {
        here_ = at();
        while (here_.z > z && tick(-1, heading_ / 15)) {}
    }
    // Forward along the line from `from` through `to`, until `extend` past it (or north of zMax),
    // then brakes to a stand.
    void follow(Point from, Point to, float extend, float zMax = 38.5f) {
        const float length = std::hypot(to.x - from.x, to.z - from.z);
        const Point d{(to.x - from.x) / length, (to.z - from.z) / length};
        const float lineHeading = std::atan2(d.x, d.z) * kRadToDeg;
        here_ = at();
        while (true) {
            const Point r{here_.x - from.x, here_.z - from.z};
            if (r.x * d.x + r.z * d.z > length + extend || here_.z > zMax) break;
            const float right = r.x * d.z - r.z * d.x;
            const float error = wrap(lineHeading - std::atan2(right, 4.0f) * kRadToDeg - heading_);
            if (!tick(std::fabs(error) > 15 ? 0.45f : 0.6f, error / 20)) return;
        }
        stop();
    }
    // Steers for each point in turn without stopping, until within `near` metres of it, from
    // the first one ahead; false once the tractor is held.
    bool through(const std::vector<Point>& points, float near = 3) {
        here_ = at();
        auto ahead = [&](Point p) { return std::fabs(wrap(std::atan2(p.x - here_.x, p.z - here_.z) * kRadToDeg - heading_)) < 90; };
        auto next = std::find_if(points.begin(), points.end(), ahead);
        for (Point p : std::vector<Point>(next, points.end())) {
            while (std::hypot(p.x - here_.x, p.z - here_.z) > near) {
                const float error = wrap(std::atan2(p.x - here_.x, p.z - here_.z) * kRadToDeg - heading_);
                if (!tick(std::fabs(error) > 30 ? 0.4f : 0.7f, error / 20)) return false;
            }
        }
        return true;
    }
    // Drives at a creature until the trailer behind has taken it (its collider goes off, then it
    // goes): over
    // it, backing round when it is beside the tractor and too close to turn to, and back off a
    // fence the tractor has run into.
    bool chase(const std::string& creature) {
        int stuck = 0;
        for (int step = 0; step < 3000; ++step) {
            const json seen = game_.send("get " + creature);
            if (!seen.value("ok", false) || !seen.value("collider", false)) return true;   // taken, perhaps on the way to another
            const Point target{seen["position"][0].get<float>() - origin_.x, seen["position"][2].get<float>() - origin_.z};
            const Point was = here_;
            const float error = wrap(std::atan2(target.x - here_.x, target.z - here_.z) * kRadToDeg - heading_);
            const bool besideAndClose = std::fabs(error) > 70 && std::hypot(target.x - here_.x, target.z - here_.z) < 12;
            // Backing up turns the nose the other way from the wheel.
            if (!(besideAndClose ? tick(-0.8f, error > 0 ? -1.0f : 1.0f) : tick(0.7f, error / 20))) return false;
            stuck = std::hypot(here_.x - was.x, here_.z - was.z) < 0.02f ? stuck + 1 : 0;
            if (stuck > 15) {
                for (int back = 0; back < 25 && tick(-1, -error / 20); ++back) {}
                stuck = 0;
            }
        }
        return false;
    }
    // The points of a course's racing line, in the level's frame.
    std::vector<Point> racingLine(int level) {
        const std::string line = "\"Levels/Level " + std::to_string(level) + "/Course/Racing line\"";
        const int count = game_.ok("get " + line)["children"].get<int>();
        std::vector<Point> points;
        for (int i = 0; i < count; ++i) points.push_back(place(line + "/[" + std::to_string(i) + "]"));
        return points;
    }
    Point place(const std::string& ref) {
        const json position = game_.ok("get " + ref)["position"];
        return {position[0].get<float>() - origin_.x, position[2].get<float>() - origin_.z};
    }
    void stop() {
        for (float z = here_.z; tick(-1, 0) && here_.z > z + 0.01f; z = here_.z) {}
        game_.ok("drive 0 0");
    }
    Point here() const { return here_; }
    int ticks() const { return ticks_; }

private:
    static constexpr int kMostTicks = 20000;
    DriverProcess& game_;
    Point origin_;
    Point here_;
    float heading_ = 0;
    bool held_ = false;
    int ticks_ = 0;
};

class GamePlayDriveTest : public ::testing::Test {
protected:
    bool visible(const std::string& ref) { return game.ok("get " + ref).value("visible", false); }
    json field(const std::string& ref) { return game.ok("field " + ref)["value"]; }
    int coins() { return game.ok("prefs get coin_collect")["value"].get<int>(); }

    TempDir userDir;
    DriverProcess game{QB_SOURCE_DATA_DIR, userDir.path()};
    Autopilot pilot{game};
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
    // Six lanes up the field, each past an oak at a lane's edge; back down each, and over to
    // the next in reverse.
    pilot.backTo(-3.5f);
    const float lanes[] = {-14, -8, -2, 4, 10, 16};
    for (float lane : lanes) {
        // North until the head, which leads the tractor, reaches the last row short of the fence.
        pilot.follow({lane, -10}, {lane, 60}, 0, 33.5f);
        if (pilot.held()) break;
        pilot.backTo(6);
        while (pilot.heading() > -88 && pilot.tick(-1, 1)) {}
        while (pilot.heading() < -2 && pilot.tick(-1, -1)) {}
        if (pilot.held()) break;
    }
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

TEST_F(GamePlayDriveTest, AHeldTractorStaysPutUnderFullThrottleUntilTheGasLetsItGo) {
    pilot.open(4);
    pilot.press("GameManager.lvlStart");
    game.ok("run 1");
    const json before = game.ok("get Tractor");
    ASSERT_EQ(before["kinematic"], true);
    game.ok("drive 1 1");
    game.ok("run 3");
    const json after = game.ok("get Tractor");
    EXPECT_EQ(after["position"], before["position"]);
    EXPECT_EQ(after["euler"], before["euler"]);
    game.ok("press Controls/GasBtn");
    game.ok("run 1");
    EXPECT_NE(game.ok("get Tractor")["position"], before["position"]);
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
