// The game binary in its window on a virtual display, played as a person plays it: real key
// presses and clicks (xdotool), pictures of the screen (ImageMagick's import), and the game's log
// for what it reports. The game runs fast (--speed) so that minutes of play take seconds.
#include "support/TempDir.h"
#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr int kSpeed = 20;
constexpr auto kPatience = 120s;   // of real time, for anything the game is to show

// Canvas points (1920x1080) of the buttons a player presses; the window is 1280x720.
struct CanvasPoint {
    int x, y;
};
// A button is clicked at its middle and known by its colour beside its label.
struct Button {
    CanvasPoint middle, beside;
    const char* colour;
};
const Button kStart{{960, 790}, {830, 790}, "srgb(242,183,5)"};
const Button kContinue{{960, 790}, {830, 790}, "srgb(58,168,69)"};
const Button kNext{{1300, 790}, {1170, 790}, "srgb(58,168,69)"};

class WindowGame {
public:
    WindowGame(int level, const std::filesystem::path& userDir, const std::filesystem::path& log) : log_(log) {
        pid_ = ::fork();
        if (pid_ == 0) {
            std::FILE* out = std::fopen(log.c_str(), "w");
            if (out) {
                ::dup2(::fileno(out), STDERR_FILENO);
                ::dup2(::fileno(out), STDOUT_FILENO);
            }
            const std::string levelText = std::to_string(level), speed = std::to_string(kSpeed);
            ::execl(QB_BINARY, QB_BINARY, "--play", levelText.c_str(), "--speed", speed.c_str(), "--data", QB_SOURCE_DATA_DIR,
                    "--data-dir", userDir.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    WindowGame(const WindowGame&) = delete;
    WindowGame& operator=(const WindowGame&) = delete;
    ~WindowGame() {
        if (pid_ > 0 && !exited_) ::kill(pid_, SIGTERM);
        finish();
    }

    // Gives the game's window the keyboard, once the game has settled on it (it may open and
    // close a window of the same name while it sets up its drawing).
    bool focus() {
        std::string settled;
        return waitFor([&] {
            const std::string window = run("xdotool search --onlyvisible --name Quellbrook | tail -n 1");
            if (window.empty()) return false;
            run("xdotool windowfocus --sync " + window + " 2>/dev/null");
            const bool same = window == settled && run("xdotool getwindowfocus") == window;
            settled = window;
            return same;
        });
    }
    void key(const std::string& action, const std::string& name) { run("xdotool " + action + " " + name); }
    // The window fills the display (1280x720), so its points are the display's.
    void click(CanvasPoint at) {
        run("xdotool mousemove " + std::to_string(at.x * 2 / 3) + " " + std::to_string(at.y * 2 / 3) + " click 1");
    }
    void picture(const std::filesystem::path& file) { run("import -window root '" + file.string() + "'"); }
    // The colour on screen at a canvas point, as ImageMagick names it ("srgb(242,183,5)").
    std::string colourAt(CanvasPoint at) {
        return run("import -window root -crop 1x1+" + std::to_string(at.x * 2 / 3) + "+" + std::to_string(at.y * 2 / 3) +
                   " -format '%[pixel:p{0,0}]' info:");
    }
    bool shows(const Button& button) { return colourAt(button.beside) == button.colour; }
    // Clicks the button once it shows, until it has gone.
    bool press(const Button& button) {
        if (!waitFor([&] { return shows(button); })) return false;
        return waitFor([&] { return !shows(button); }, [&] { click(button.middle); });
    }

    std::string log() const {
        std::stringstream text;
        text << std::ifstream(log_).rdbuf();
        return text.str();
    }
    bool logged(const std::string& line) const { return log().find("[info] " + line + "\n") != std::string::npos; }
    // The game clock the log last noted, in seconds.
    int clock() const {
        static const std::regex note(R"(Game clock: (\d+) s)");
        const std::string text = log();
        int last = -1;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), note); it != std::sregex_iterator(); ++it) last = std::stoi((*it)[1]);
        return last;
    }
    // Waits until `done` holds, doing `meanwhile` between looks; false when it never did.
    template <class Done, class Meanwhile>
    bool waitFor(Done done, Meanwhile meanwhile) {
        const auto until = std::chrono::steady_clock::now() + kPatience;
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            meanwhile();
            std::this_thread::sleep_for(100ms);
        }
        return true;
    }
    template <class Done>
    bool waitFor(Done done) {
        return waitFor(done, [] {});
    }
    // The exit status once the game has ended by itself.
    int finish() {
        if (exited_ || pid_ <= 0) return status_;
        int raw = 0;
        ::waitpid(pid_, &raw, 0);
        exited_ = true;
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return status_;
    }

private:
    static std::string run(const std::string& command) {
        std::string out;
        if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
            char buffer[256];
            while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
            ::pclose(pipe);
        }
        while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
        return out;
    }

    std::filesystem::path log_;
    pid_t pid_ = -1;
    bool exited_ = false;
    int status_ = -1;
};

bool samePicture(const std::filesystem::path& a, const std::filesystem::path& b) {
    const std::string command = "compare -metric AE '" + a.string() + "' '" + b.string() + "' null: 2>&1";
    std::string out;
    if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[64];
        while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        ::pclose(pipe);
    }
    return out.rfind("0", 0) == 0 && (out.size() == 1 || !std::isdigit(static_cast<unsigned char>(out[1])));
}

class WindowSessionTest : public ::testing::TestWithParam<int> {};

// Level 1 walks the farmer to the tractor and drives on, level 4 drives from the start, both with
// the up key alone. The quit question on the way holds the game still; the finished level then
// stays finished for 400 s of its clock, and its Next button opens the next level.
TEST_P(WindowSessionTest, ALevelPlayedWithTheKeysStaysFinishedAndNextGoesOn) {
    VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << "no Xvfb (Debian package xvfb; tools/install-deps.sh installs it)";
    const int level = GetParam();
    const std::string n = std::to_string(level);
    const std::filesystem::path pictures = std::filesystem::current_path() / "window-sessions";
    std::filesystem::create_directories(pictures);
    auto shot = [&](const std::string& what) { return pictures / ("level-" + n + "-" + what + ".png"); };
    TempDir userDir;
    WindowGame game(level, userDir.path(), pictures / ("level-" + n + ".log"));
    ASSERT_TRUE(game.waitFor([&] { return game.logged("LevelStart" + n); })) << game.log();
    ASSERT_TRUE(game.focus()) << game.log();
    ASSERT_TRUE(game.waitFor([&] { return game.shows(kStart); })) << game.log();
    game.picture(shot("task"));
    ASSERT_TRUE(game.press(kStart));

    game.key("keydown", "Up");
    std::this_thread::sleep_for(300ms);
    game.key("key", "Escape");
    std::this_thread::sleep_for(500ms);
    game.picture(shot("quit-question"));
    std::this_thread::sleep_for(1s);
    game.picture(shot("quit-question-later"));
    EXPECT_TRUE(samePicture(shot("quit-question"), shot("quit-question-later"))) << "the game went on under the quit question";
    game.key("key", "space");

    // CONTINUE stands where START stood.
    ASSERT_TRUE(game.press(kContinue)) << game.log();
    game.key("keyup", "Up");
    ASSERT_TRUE(game.waitFor([&] { return game.logged("LevelComplete" + n); })) << game.log();
    const int completed = game.clock();
    ASSERT_TRUE(game.waitFor([&] { return game.clock() >= completed + 410; })) << game.log();
    game.picture(shot("complete-after-400s"));
    EXPECT_FALSE(game.logged("LevelFail" + n));

    ASSERT_TRUE(game.press(kNext));
    ASSERT_TRUE(game.waitFor([&] { return game.logged("LevelStart" + std::to_string(level + 1)); })) << game.log();
    game.picture(shot("next-level"));
    EXPECT_FALSE(game.logged("LevelFail" + n));

    game.key("key", "Escape");
    game.key("key", "Escape");
    EXPECT_EQ(game.finish(), 0);
}

INSTANTIATE_TEST_SUITE_P(WalkedAndDriven, WindowSessionTest, ::testing::Values(1, 4));

} // namespace
