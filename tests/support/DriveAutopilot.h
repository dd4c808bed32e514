#pragma once
// Drives the tractor of the "GamePlay" scene by the driver's `drive` alone, in the level's own
// frame (its start marker at the origin, heading north along +z), reading the tractor's pose
// between short stretches of driving as a player watches the screen. `Game` answers a driver
// line with its JSON answer through ok(line): the game binary under the driver for tests, the
// driver in the same process for benchmarks.
#include <nlohmann/json.hpp>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

struct Point {
    float x = 0, z = 0;
};

template <class Game>
class DriveAutopilot {
public:
    explicit DriveAutopilot(Game& game) : game_(game) {}

    void open(int level, int controls = 0) {
        game_.ok("prefs set levelNumber " + std::to_string(level));
        game_.ok("prefs set CurrentPlayer 0");
        game_.ok("prefs set controls " + std::to_string(controls));
        game_.ok("load GamePlay");
        game_.ok("frames 2");
        const nlohmann::json start = game_.ok("get StartPoints/[" + std::to_string(level - 1) + "]")["position"];
        origin_ = {start[0].get<float>(), start[2].get<float>()};
    }
    // The instruction panel's start, the hold that follows it, and the gas button that lets go.
    void start() {
        press("GameManager.lvlStart");
        game_.ok("run 1");
        game_.ok("press Controls/GasBtn");
    }
    void press(const std::string& call) {
        const nlohmann::json buttons = game_.ok("buttons")["buttons"];
        for (const nlohmann::json& button : buttons) {
            for (const nlohmann::json& bound : button["calls"]) {
                if (bound == call) {
                    game_.ok("press #" + std::to_string(button["id"].get<std::uint64_t>()));
                    return;
                }
            }
        }
        throw std::runtime_error("no button calls " + call);
    }

    Point at() {
        const nlohmann::json tractor = game_.ok("get Tractor");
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
    void stop() {
        for (float z = here_.z; tick(-1, 0) && here_.z > z + 0.01f; z = here_.z) {}
        game_.ok("drive 0 0");
    }
    // Level 9's grass field with the harvester head that leads the tractor: up each lane until
    // the head reaches the last row short of the fence, back down, and over to the next one in
    // reverse, until the completed field holds the tractor.
    void workGrassField(const std::vector<float>& lanes) {
        backTo(-3.5f);
        for (float lane : lanes) {
            follow({lane, -10}, {lane, 60}, 0, 33.5f);
            if (held()) return;
            backTo(6);
            while (heading() > -88 && tick(-1, 1)) {}
            while (heading() < -2 && tick(-1, -1)) {}
            if (held()) return;
        }
    }
    Point here() const { return here_; }
    int ticks() const { return ticks_; }

private:
    static constexpr int kMostTicks = 20000;
    static constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
    static float wrap(float degrees) { return std::remainder(degrees, 360.0f); }
    static float clampUnit(float v) { return std::fmax(-1.0f, std::fmin(1.0f, v)); }

    Game& game_;
    Point origin_;
    Point here_;
    float heading_ = 0;
    bool held_ = false;
    int ticks_ = 0;
};
