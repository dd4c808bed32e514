#pragma once
// A level played in the window with real keys, as a player watching the screen would: the
// instruction panel's start, level 1's walk to the tractor, then the arrow keys round the road's
// racing line to the finish, and the complete panel's Next button on the picture.
#include "support/DriverProcess.h"
#include "support/WindowSession.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

class LevelByKeys {
public:
    struct Point {
        float x = 0, z = 0;
    };

    // The road's racing line in the world, as the level's data in `dataDir` lays it out.
    static std::vector<Point> racingLine(int level, const std::filesystem::path& dataDir = QB_SOURCE_DATA_DIR) {
        TempDir player;
        DriverProcess game(dataDir, player.path());
        game.ok("prefs set levelNumber " + std::to_string(level));
        game.ok("load GamePlay");
        const std::string line = "\"Levels/Level " + std::to_string(level) + "/Course/Racing line\"";
        const int count = game.ok("get " + line)["children"].get<int>();
        std::vector<Point> points;
        for (int i = 0; i < count; ++i) {
            const nlohmann::json at = game.ok("get " + line + "/[" + std::to_string(i) + "]")["position"];
            points.push_back({at[0].get<float>(), at[2].get<float>()});
        }
        return points;
    }

    // From the instruction panel (level 1 walks: up takes the farmer into the tractor's place,
    // which stands there after the fade) to a tractor that answers the keys.
    static bool start(WindowSession& window, int level) {
        const std::string button = level == 1 ? "Walk" : "Start";
        if (!window.awaitButton(button, 600) || !window.click(button)) return false;
        if (!window.awaitInput([](const nlohmann::json& s) { return !WindowSession::shows(s, "InstructionPanel"); }, "the panel gone")) return false;
        window.hold({.up = true});
        if (level != 1) return true;
        if (!window.awaitFrames([](const nlohmann::json& s) { return steering(s, "Farmer"); }, "the walk", 1, 60)) return false;
        const int speed = window.state()["speed"].get<int>();
        window.speed(kWalkSpeed);
        const bool handedOver = window.awaitFrames([](const nlohmann::json& s) { return steering(s, "Tractor") && s["steered"]["held"] == false; },
                                                   "the hand-over", 1, 60 * 60);
        window.speed(speed);
        EXPECT_FALSE(WindowSession::shows(window.state(), "StartHand")) << "the hint goes with the first drive";
        return handedOver;
    }

    // Drives with the arrow keys through each point of the line in turn, from the first one ahead,
    // until the finish holds the tractor; false if it never does.
    static bool driveToTheFinish(WindowSession& window, const std::vector<Point>& line) {
        std::size_t next = 0;
        Point last{};
        bool moving = false;
        for (int tick = 0; tick < kMostTicks; ++tick) {
            const nlohmann::json& body = window.state()["steered"];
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

    // The complete panel is on the picture: its Next button's green fills much of the button.
    static void expectCompletePanelIn(const std::filesystem::path& shot, const nlohmann::json& state) {
        for (const nlohmann::json& button : state["buttons"]) {
            if (button["name"] != "Next") continue;
            const int x = button["at"][0].get<int>(), y = button["at"][1].get<int>();
            EXPECT_GT(WindowSession::shareOf(shot, {x - 60, y - 35, 120, 70}, kButtonGreen), 0.4) << shot;
            return;
        }
        ADD_FAILURE() << "no Next button at " << state.dump();
    }

    static bool steering(const nlohmann::json& state, const std::string& name) {
        return state["steered"].is_object() && state["steered"]["name"] == name;
    }

private:
    static constexpr int kTickFrames = 3;           // a player's look at the screen, every twentieth of a second
    static constexpr int kMostTicks = 4000;         // far more than any road takes
    static constexpr float kReached = 3;            // metres from a point of the line that count as there
    static constexpr float kSteerFrom = 4;          // degrees off the line before a steering key goes down
    static constexpr float kSteerTo = 1;            // and back within this before it comes up
    static constexpr float kCruise = 6, kCornering = 3;   // metres per second
    static constexpr int kWalkSpeed = 4;            // times real time, while nothing needs steering
    static constexpr std::uint32_t kButtonGreen = 0x3aa845;
    static constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

    static float wrap(float degrees) { return std::remainder(degrees, 360.0f); }
};
