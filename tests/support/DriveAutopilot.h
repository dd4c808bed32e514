#pragma once
// Drives the tractor of the "GamePlay" scene by the driver's `drive` alone, in the level's own
// frame (its start marker at the origin, heading north along +z), reading the tractor's pose
// between short stretches of driving as a player watches the screen. `Game` answers a driver
// line with its JSON answer through ok(line), and with the answer's text through okLine(line):
// the game binary under the driver for tests, the driver in the same process for benchmarks.
// The many short answers of driving are read by their text, only for what driving needs.
#include "platform/Math.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>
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
        const std::string tractor = game_.okLine("get Tractor");
        heading_ = wrap(entry(tractor, "euler", 1));
        held_ = tractor.find(R"("kinematic":true)") != std::string::npos;
        return {entry(tractor, "position", 0) - origin_.x, entry(tractor, "position", 2) - origin_.z};
    }
    float heading() const { return heading_; }
    bool held() const { return held_; }

    // A twentieth of a second of holding the controls; false once the tractor is held.
    bool tick(float throttle, float steer) {
        game_.okLine("drive " + std::to_string(throttle) + " " + std::to_string(clampUnit(steer)));
        game_.okLine("frames 3");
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
        const float lineHeading = std::atan2(d.x, d.z) * qb::kRadToDeg;
        here_ = at();
        while (true) {
            const Point r{here_.x - from.x, here_.z - from.z};
            if (r.x * d.x + r.z * d.z > length + extend || here_.z > zMax) break;
            const float right = r.x * d.z - r.z * d.x;
            const float error = wrap(lineHeading - std::atan2(right, 4.0f) * qb::kRadToDeg - heading_);
            if (!tick(std::fabs(error) > 15 ? 0.45f : 0.6f, error / 20)) return;
        }
        stop();
    }
    // Steers for each point in turn without stopping, until within `near` metres of it, from
    // the first one ahead; false once the tractor is held.
    bool through(const std::vector<Point>& points, float near = 3) {
        here_ = at();
        auto ahead = [&](Point p) { return std::fabs(wrap(std::atan2(p.x - here_.x, p.z - here_.z) * qb::kRadToDeg - heading_)) < 90; };
        auto next = std::find_if(points.begin(), points.end(), ahead);
        for (Point p : std::vector<Point>(next, points.end())) {
            while (std::hypot(p.x - here_.x, p.z - here_.z) > near) {
                const float error = wrap(std::atan2(p.x - here_.x, p.z - here_.z) * qb::kRadToDeg - heading_);
                if (!tick(std::fabs(error) > 30 ? 0.4f : 0.7f, error / 20)) return false;
            }
        }
        return true;
    }
    // Drives at a creature until the trailer behind has taken it (its collider goes off, then it
    // goes): over it, backing round when it is beside the tractor and too close to turn to, and
    // back off a fence the tractor has run into.
    bool chase(const std::string& creature) {
        int stuck = 0;
        for (int step = 0; step < 3000; ++step) {
            const nlohmann::json seen = game_.send("get " + creature);
            // Taken, perhaps on the way to another.
            if (!seen.value("ok", false) || !seen.value("collider", false)) return true;
            const Point target{seen["position"][0].get<float>() - origin_.x, seen["position"][2].get<float>() - origin_.z};
            const Point was = here_;
            const float error = wrap(std::atan2(target.x - here_.x, target.z - here_.z) * qb::kRadToDeg - heading_);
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
        const nlohmann::json group = game_.ok("get " + line);
        const int count = group["children"].get<int>();
        std::vector<Point> points;
        for (int i = 0; i < count; ++i) points.push_back(place(line + "/[" + std::to_string(i) + "]"));
        return points;
    }
    Point place(const std::string& ref) {
        const nlohmann::json position = game_.ok("get " + ref)["position"];
        return {position[0].get<float>() - origin_.x, position[2].get<float>() - origin_.z};
    }
    void stop() {
        for (float z = here_.z; tick(-1, 0) && here_.z > z + 0.01f; z = here_.z) {}
        game_.ok("drive 0 0");
    }
    // Level 9's grass field with the harvester head that leads the tractor: up each of six
    // lanes until the head reaches the last row short of the fence, back down, and over to the
    // next one in reverse, until the completed field holds the tractor.
    void workGrassField() {
        backTo(-3.5f);
        for (float lane : {-14, -8, -2, 4, 10, 16}) {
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
    static float wrap(float degrees) { return std::remainder(degrees, 360.0f); }
    // Entry `index` of the list `key` names in an answer's text. A key's quotes cannot come from
    // inside a string, where a quote is always escaped.
    static float entry(std::string_view answer, std::string_view key, int index) {
        std::string quoted = "\"";
        quoted.append(key).append("\":[");
        std::size_t at = answer.find(quoted);
        if (at == std::string_view::npos) throw std::runtime_error("no " + quoted + " in " + std::string(answer));
        at += quoted.size();
        for (int i = 0; i < index; ++i) at = answer.find(',', at) + 1;
        double number = 0;   // read as a double, as a JSON reader would, then narrowed
        if (std::from_chars(answer.data() + at, answer.data() + answer.size(), number).ec != std::errc()) {
            throw std::runtime_error("no number at " + std::string(answer.substr(at)));
        }
        return static_cast<float>(number);
    }
    static float clampUnit(float v) { return std::fmax(-1.0f, std::fmin(1.0f, v)); }

    Game& game_;
    Point origin_;
    Point here_;
    float heading_ = 0;
    bool held_ = false;
    int ticks_ = 0;
};
