#pragma once
// The game binary in its window on a virtual display of its own, paced by the test (`--paced`):
// real keys and clicks reach it through xdotool, the window saves the pictures it draws, and
// what is on show is read between frames, as a player watches the screen. Nothing runs while the test
// thinks, so a session plays out the same however loaded the machine is.
#include "support/LineChild.h"
#include "support/TempDir.h"
#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

// The driving keys a player holds.
struct HeldKeys {
    bool up = false, down = false, left = false, right = false;
    friend bool operator==(const HeldKeys&, const HeldKeys&) = default;
};

class WindowSession {
public:
    // How long in real time the game may take to show what a step waits for: far beyond any
    // machine's delay, so only a fault runs into it.
    static constexpr std::chrono::seconds kPatience{120};
    // Frames a full-screen test ad may take to go once its Close is clicked: far more than it takes.
    static constexpr int kMostCloseFrames = 600;

    // The game as built, on the source tree's data.
    static std::vector<std::string> built() { return {QB_BINARY, "--data", QB_SOURCE_DATA_DIR}; }

    // Starts `game --paced` with `arguments` on a fresh display, `userDir` as the player's folder.
    WindowSession(const std::vector<std::string>& arguments, const std::filesystem::path& userDir, std::vector<std::string> game = built()) {
        if (display_.name().empty()) return;
        std::vector<std::string> line = std::move(game);
        line.insert(line.end(), {"--paced", "--data-dir", userDir.string()});
        line.insert(line.end(), arguments.begin(), arguments.end());
        game_.emplace(line, logFile());
        read();   // the state before the first frame: the window is open
        window_ = output({"xdotool", "search", "--name", "^Quellbrook$"});
        if (window_.empty()) return;
        window_ = window_.substr(0, window_.find('\n'));
        // With no window manager on the display, the keyboard goes where it is sent.
        run({"xdotool", "windowfocus", "--sync", window_});
    }

    // Empty when the session runs; else why it could not start.
    std::string fault() const {
        if (display_.name().empty()) return "no Xvfb (Debian package xvfb; tools/install-deps.sh installs it)";
        if (state_.is_discarded() || !state_.contains("frame")) return "the game answered no state; its log:\n" + log();
        if (window_.empty()) return "no window named Quellbrook on the display (xdotool, Debian package xdotool)";
        return "";
    }

    // Ends the session: the game leaves at the end of its input. Its exit status.
    int finish() {
        const int status = game_ ? game_->finish() : 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // What was on show at the last answer.
    const nlohmann::json& state() const { return state_; }
    const nlohmann::json& frames(int count) { return send("frames " + std::to_string(count)); }
    const nlohmann::json& speed(int times) { return send("speed " + std::to_string(times)); }
    // The window reads its input again, no frame runs.
    const nlohmann::json& input() { return send("input"); }

    // Presses and lets go of driving keys until `wanted` are the ones held, and reads the input
    // until the game has them.
    void hold(HeldKeys wanted) {
        std::vector<std::string> line{"xdotool"};
        auto change = [&](bool was, bool now, const char* key) {
            if (was != now) line.insert(line.end(), {now ? "keydown" : "keyup", key});
        };
        change(keys_.up, wanted.up, "Up");
        change(keys_.down, wanted.down, "Down");
        change(keys_.left, wanted.left, "Left");
        change(keys_.right, wanted.right, "Right");
        keys_ = wanted;
        if (line.size() == 1) return;
        run(line);
        const float throttle = wanted.up ? 1 : 0, brake = wanted.down ? 1 : 0;
        const float steer = static_cast<float>(wanted.right) - static_cast<float>(wanted.left);
        awaitInput([&](const nlohmann::json& s) {
            return s["drive"]["throttle"] == throttle && s["drive"]["brake"] == brake && s["drive"]["steer"] == steer;
        }, "the keys held");
    }
    const HeldKeys& keys() const { return keys_; }

    // Clicks the middle of a shown button, found by its name, with the mouse; false when no
    // such button is shown. Its effect shows once the window has read the click.
    bool click(const std::string& button) {
        for (const nlohmann::json& shown : state_["buttons"]) {
            if (shown["name"] != button) continue;
            run({"xdotool", "mousemove", "--window", window_, std::to_string(shown["at"][0].get<int>()),
                 std::to_string(shown["at"][1].get<int>()), "click", "1"});
            return true;
        }
        return false;
    }

    // Reads the input, no frame running, until `done` holds; a test failure after kPatience.
    bool awaitInput(const std::function<bool(const nlohmann::json&)>& done, const std::string& what) {
        return await(done, what, [this] { input(); });
    }
    // Runs `each` frames at a time until `done` holds, at most `most` frames.
    bool awaitFrames(const std::function<bool(const nlohmann::json&)>& done, const std::string& what, int each, int most) {
        int ran = 0;
        while (!done(state_)) {
            if (ran >= most) {
                ADD_FAILURE() << what << ": not in " << most << " frames; at " << state_.dump();
                return false;
            }
            frames(each);
            ran += each;
        }
        return true;
    }

    // Runs a frame at a time until `done` holds, at most `most` frames, closing any full-screen
    // test ad that comes up on the way, as a player would: once, then watching it go, so that no
    // second click lands on what lies under it.
    bool awaitClosingAds(const std::function<bool(const nlohmann::json&)>& done, const std::string& what, int most) {
        return awaitFrames([&](const nlohmann::json& s) {
            if (!done(s) && offers(s, "AdClose")) closeAd();
            return done(state_);
        }, what, 1, most);
    }
    // Clicks a full-screen test ad's Close, and runs frames until the ad has gone.
    bool closeAd() {
        return click("AdClose") && awaitFrames([](const nlohmann::json& s) { return !offers(s, "AdClose"); }, "the test ad closed", 1, kMostCloseFrames);
    }
    // Runs frames, closing test ads, until `button` is offered.
    bool awaitButton(const std::string& button, int most) {
        return awaitClosingAds([&](const nlohmann::json& s) { return offers(s, button); }, "the button " + button, most);
    }

    // One more frame, saved as the window draws it to a PNG file.
    bool screenshot(const std::filesystem::path& picture) {
        std::filesystem::remove(picture);
        send("picture " + picture.string());
        return std::filesystem::exists(picture);
    }

    // A box of a picture, in window pixels.
    struct Box {
        int x = 0, y = 0, width = 0, height = 0;
    };

    // The share of a picture's box that is `colour`, give or take a few levels.
    static double shareOf(const std::filesystem::path& picture, Box box, std::uint32_t colour) {
        const std::vector<bool> mask = maskOf(picture, box, colour, 6);
        std::size_t matching = 0;
        for (const bool pixel : mask) matching += pixel ? 1 : 0;
        return mask.empty() ? 0 : static_cast<double>(matching) / static_cast<double>(mask.size());
    }

    // A line of text in one colour within a box of a picture: the pixels near that colour, and
    // the columns each sign takes, left to right (parted by columns with none).
    struct Signs {
        Box box;
        std::vector<bool> ink;   // row by row
        std::vector<std::pair<int, int>> columns;   // from, to (past the end)
        std::size_t count() const { return columns.size(); }
    };
    static Signs signsIn(const std::filesystem::path& picture, Box box, std::uint32_t colour) {
        // Wider than an exact match: a sign's edges blend into what lies behind the text.
        Signs signs{box, maskOf(picture, box, colour, 24), {}};
        if (signs.ink.size() != static_cast<std::size_t>(box.width * box.height)) return signs;
        auto inked = [&](int x) {
            for (int y = 0; y < box.height; ++y) {
                if (signs.ink[static_cast<std::size_t>(y * box.width + x)]) return true;
            }
            return false;
        };
        for (int x = 0; x < box.width;) {
            int end = x;
            while (end < box.width && inked(end)) ++end;
            if (end > x) signs.columns.emplace_back(x, end);
            x = end + 1;
        }
        return signs;
    }
    // The share of two signs' ink, each at its place in boxes of one size, that only one of them
    // has: a few hundredths for the same sign drawn in the same place (its edges follow what lies
    // behind it), most of it for another sign.
    static double difference(const Signs& a, std::size_t i, const Signs& b, std::size_t j) {
        if (i >= a.count() || j >= b.count() || a.box.width != b.box.width || a.box.height != b.box.height) return 1;
        const int from = std::min(a.columns[i].first, b.columns[j].first), to = std::max(a.columns[i].second, b.columns[j].second);
        std::size_t differing = 0, inked = 0;
        for (int y = 0; y < a.box.height; ++y) {
            for (int x = from; x < to; ++x) {
                const auto at = static_cast<std::size_t>(y * a.box.width + x);
                differing += a.ink[at] != b.ink[at] ? 1 : 0;
                inked += a.ink[at] || b.ink[at] ? 1 : 0;
            }
        }
        return inked == 0 ? 1 : static_cast<double>(differing) / static_cast<double>(inked);
    }

    // What the game wrote to standard error so far.
    std::string log() const {
        std::stringstream text;
        text << std::ifstream(logFile()).rdbuf();
        return text.str();
    }

    static bool shows(const nlohmann::json& state, const std::string& panel) {
        for (const nlohmann::json& name : state["panels"]) {
            if (name == panel) return true;
        }
        return false;
    }
    static bool offers(const nlohmann::json& state, const std::string& button) {
        for (const nlohmann::json& shown : state["buttons"]) {
            if (shown["name"] == button) return true;
        }
        return false;
    }

private:
    std::filesystem::path logFile() const { return scratch_.path() / "stderr.txt"; }

    // Which pixels of a picture's box, row by row, are `colour`, give or take `levels` in each channel.
    static std::vector<bool> maskOf(const std::filesystem::path& picture, Box box, std::uint32_t colour, int levels) {
        const std::string command = "convert '" + picture.string() + "' -crop " + std::to_string(box.width) + "x" + std::to_string(box.height) +
                                    "+" + std::to_string(box.x) + "+" + std::to_string(box.y) + " -depth 8 rgb:-";
        std::vector<bool> mask;
        std::FILE* pixels = ::popen(command.c_str(), "r");
        if (!pixels) return mask;
        unsigned char rgb[3];
        while (std::fread(rgb, 1, 3, pixels) == 3) {
            const auto near = [&](int channel, unsigned char value) { return std::abs(int((colour >> (16 - 8 * channel)) & 0xff) - value) <= levels; };
            mask.push_back(near(0, rgb[0]) && near(1, rgb[1]) && near(2, rgb[2]));
        }
        ::pclose(pixels);
        return mask;
    }

    const nlohmann::json& send(const std::string& line) {
        if (!game_ || !game_->running()) return state_;
        game_->post(line);
        return read();
    }
    const nlohmann::json& read() {
        state_ = nlohmann::json::parse(game_->readLine(), nullptr, false);
        return state_;
    }

    bool await(const std::function<bool(const nlohmann::json&)>& done, const std::string& what, const std::function<void()>& step) {
        const auto until = std::chrono::steady_clock::now() + kPatience;
        while (!done(state_)) {
            if (std::chrono::steady_clock::now() > until) {
                ADD_FAILURE() << what << ": not seen in " << kPatience.count() << " s; at " << state_.dump();
                return false;
            }
            step();
        }
        return true;
    }

    static int run(std::vector<std::string> line) {
        std::vector<char*> argv;
        for (std::string& word : line) argv.push_back(word.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static std::string output(const std::vector<std::string>& line) {
        std::string command;
        for (const std::string& word : line) command += "'" + word + "' ";
        std::string text;
        if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
            for (int c = std::fgetc(pipe); c != EOF; c = std::fgetc(pipe)) text.push_back(static_cast<char>(c));
            ::pclose(pipe);
        }
        return text;
    }

    TempDir scratch_;
    VirtualDisplay display_;
    std::optional<LineChild> game_;   // goes before the display it shows on
    std::string window_;
    nlohmann::json state_;
    HeldKeys keys_;
};
