// The game binary's start: one game per player folder (a second one refused, in its window too),
// a file-size limit that fails writes instead of ending the game, and a headless game that loads
// nothing of the window.
#include "engine/PlayerFolderLock.h"
#include "support/DriverProcess.h"
#include "support/GameCommand.h"
#include "support/VirtualDisplay.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

const std::filesystem::path kData = QB_SOURCE_DATA_DIR;

struct Outcome {
    int status;
    std::string errors;
};

// Runs the binary headless (`mode`: driven or for a while) over `input`.
Outcome runGame(const std::filesystem::path& userDir, const std::string& input, const char* mode) {
    TempDir scratch;
    std::ofstream(scratch.path() / "input.txt") << input;
    const int status = GameCommand{.arguments = std::string("--headless ").append(mode),
                                   .data = kData,
                                   .userDir = userDir,
                                   .input = scratch.path() / "input.txt",
                                   .err = scratch.path() / "stderr.txt"}
                           .run();
    std::stringstream errors;
    errors << std::ifstream(scratch.path() / "stderr.txt").rdbuf();
    return {status, errors.str()};
}

TEST(AppLaunch, ASecondGameOnTheSameFolderIsRefusedAndTheFirstPlaysOn) {
    TempDir userDir;
    DriverProcess first(kData, userDir.path());
    first.ok("prefs set coin_collect 10000");
    for (const char* mode : {"--drive", "--run-seconds 1"}) {
        const Outcome second = runGame(userDir.path(), "prefs set coin_collect 1\nquit\n", mode);
        ASSERT_TRUE(WIFEXITED(second.status)) << mode;
        EXPECT_EQ(WEXITSTATUS(second.status), 1) << mode;
        EXPECT_THAT(second.errors, HasSubstr("another Quellbrook is already running")) << mode;
    }
    EXPECT_EQ(first.ok("prefs get coin_collect")["value"], 10000);
}

struct Ran {
    bool ok = false;
    std::string text;   // what it printed on its standard output
};

Ran run(const std::string& command) {
    Ran ran;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return ran;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) ran.text.append(buffer, got);
    ran.ok = ::pclose(pipe) == 0;
    return ran;
}

// The shares of the screen in the refusal's green, its cream letters and its amber OK.
struct RefusalColours {
    double green = 0, cream = 0, amber = 0;
};

RefusalColours refusalColours(const std::filesystem::path& picture) {
    RefusalColours shares;
    const Ran pixels = run("timeout 20 import -window root '" + picture.string() + "' && convert '" + picture.string() +
                           "' -depth 8 rgb:-");
    if (!pixels.ok || pixels.text.size() < 3) return shares;
    auto near = [](const unsigned char* rgb, int r, int g, int b) {
        return std::abs(rgb[0] - r) < 16 && std::abs(rgb[1] - g) < 16 && std::abs(rgb[2] - b) < 16;
    };
    const std::size_t count = pixels.text.size() / 3;
    for (std::size_t i = 0; i < count; ++i) {
        const auto* rgb = reinterpret_cast<const unsigned char*>(pixels.text.data() + i * 3);
        shares.green += near(rgb, 31, 61, 43);
        shares.cream += near(rgb, 255, 245, 214);
        shares.amber += near(rgb, 237, 168, 51);
    }
    return {shares.green / count, shares.cream / count, shares.amber / count};
}

// The game in a window, as a player starts it, with what it prints kept in `log`.
pid_t startWindowedGame(const std::filesystem::path& userDir, const std::filesystem::path& log) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The window's system libraries keep allocations past exit; they are not this test's to find.
        ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        std::FILE* out = std::fopen(log.c_str(), "w");
        if (out) {
            ::dup2(::fileno(out), STDOUT_FILENO);
            ::dup2(::fileno(out), STDERR_FILENO);
        }
        ::execl(QB_BINARY, QB_BINARY, "--data", kData.c_str(), "--data-dir", userDir.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

TEST(AppLaunch, TheWindowTellsASecondGameWhyItCannotStartUntilThePlayerPressesOk) {
    VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << "no Xvfb (Debian package xvfb; tools/install-deps.sh installs it)";
    TempDir userDir;
    TempDir scratch;
    DriverProcess first(kData, userDir.path());
    first.ok("prefs set coin_collect 10000");

    const pid_t second = startWindowedGame(userDir.path(), scratch.path() / "second.txt");
    struct Reaper {
        pid_t pid;
        ~Reaper() {
            if (pid <= 0) return;
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    } reaper{second};
    // Look at the screen until the picture is there. The window may open twice on the way (a
    // software renderer drops smoothing), so it is looked for by name only then.
    const std::filesystem::path picture = std::filesystem::current_path() / "refusal-window.png";
    RefusalColours shown;
    for (int look = 0; look < 150 && shown.cream == 0; ++look) shown = refusalColours(picture);
    // Without its window, what the second game printed is the only clue, and it goes with scratch.
    auto secondGame = [&] {
        std::stringstream printed;
        printed << std::ifstream(scratch.path() / "second.txt").rdbuf();
        int status = 0;
        const bool running = ::waitpid(second, &status, WNOHANG) == 0;
        if (!running) reaper.pid = -1;
        return std::string(running ? "still running" : "ended with status " + std::to_string(status)) + ", printed:\n" + printed.str();
    };
    // The 960 x 540 window covers 56% of the 1280 x 720 screen.
    EXPECT_GT(shown.green, 0.3) << "see " << picture;
    EXPECT_GT(shown.cream, 0.005) << "the message, in letters";
    EXPECT_GT(shown.amber, 0.005) << "the OK button";
    const Ran found = run("timeout 20 xdotool search --onlyvisible --name 'Quellbrook cannot start' 2>&1");
    ASSERT_TRUE(found.ok) << "no refusal window: " << found.text << "\nthe second game " << secondGame();
    const std::string window = found.text.substr(0, found.text.find('\n'));

    int status = 0;
    EXPECT_EQ(::waitpid(second, &status, WNOHANG), 0) << "the window waits for the player";
    // OK sits in the middle near the bottom (the window opens at 960 x 540: the canvas at half size).
    const Ran click = run("timeout 20 xdotool mousemove --window " + window + " 480 432 click 1 2>&1");
    ASSERT_TRUE(click.ok) << click.text;
    ASSERT_EQ(::waitpid(second, &status, 0), second);
    reaper.pid = -1;
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::stringstream printed;
    printed << std::ifstream(scratch.path() / "second.txt").rdbuf();
    EXPECT_THAT(printed.str(), HasSubstr("another Quellbrook is already running"));
    EXPECT_EQ(first.ok("prefs get coin_collect")["value"], 10000);
}

// The window is a module of its own, so a headless game maps none of its libraries (about 5 MB).
TEST(AppLaunch, AHeadlessGameLoadsNothingOfTheWindow) {
    TempDir userDir;
    DriverProcess game(kData, userDir.path());
    game.ok("start");
    game.ok("frames 2");
    std::stringstream maps;
    maps << std::ifstream("/proc/" + std::to_string(game.pid()) + "/maps").rdbuf();
    ASSERT_THAT(maps.str(), HasSubstr("libstdc++")) << "the game's own libraries are listed";
    for (const char* library : {"quellbrook-window", "libSDL2", "libOpenGL", "libGL", "libfreetype", "libasound", "libX11"}) {
        EXPECT_THAT(maps.str(), Not(HasSubstr(library))) << library;
    }
}

TEST(AppLaunch, AKilledGameLeavesTheFolderFree) {
    TempDir userDir;
    {
        DriverProcess crashed(kData, userDir.path());
        crashed.ok("prefs set coin_collect 10");
        crashed.kill();
    }
    EXPECT_FALSE(qb::PlayerFolderLock::acquire(userDir.path()).refused());
    DriverProcess next(kData, userDir.path());
    EXPECT_EQ(next.ok("prefs get coin_collect")["value"], 10);
}

TEST(AppLaunch, AWriteBeyondTheFileSizeLimitFailsInsteadOfEndingTheGame) {
    TempDir userDir;
    DriverProcess game(kData, userDir.path(), 0);
    const auto answer = game.ok("prefs set coin_collect 10");
    EXPECT_THAT(answer.dump(), HasSubstr("PreferenceStore")) << "the failed write is reported with its command";
    EXPECT_EQ(game.ok("prefs get coin_collect")["value"], 10);
    game.ok("quit");
    const int status = game.finish();
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
