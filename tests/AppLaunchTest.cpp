// The game binary's start: one game per player folder, and a file-size limit that fails
// writes instead of ending the game.
#include "engine/PlayerFolderLock.h"
#include "support/DriverProcess.h"
#include "support/GameCommand.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

using ::testing::HasSubstr;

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
