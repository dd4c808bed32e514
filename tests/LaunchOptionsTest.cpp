// The game binary's command line, as a person types it: the built-in player's options and
// the mistakes it refuses before anything starts.
#include "support/GameCommand.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The result of one run of the binary. The status stays -1 if the process did not exit normally,
// which no expected status equals.
struct Launched {
    int status = -1;
    std::string out, err;
};

Launched launch(const std::string& arguments, const std::filesystem::path& userDir) {
    // The captured output goes to a folder apart from userDir, because a test checks that userDir
    // stays empty and these files would spoil that.
    TempDir scratch;
    const auto out = scratch.path() / "out.txt", err = scratch.path() / "err.txt";
    const int raw = GameCommand{.arguments = arguments, .userDir = userDir, .out = out, .err = err}.run();
    Launched run;
    // The raw value is a wait status, so the exit code has to be extracted, and only after
    // checking that the process exited by itself.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::stringstream o, e;
    // Read into strings here, so the result does not depend on the scratch folder after this
    // function returns. Inserting an empty file sets the stream's fail bit, but str still gives an
    // empty string.
    o << std::ifstream(out).rdbuf();
    e << std::ifstream(err).rdbuf();
    run.out = o.str();
    run.err = e.str();
    return run;
}

TEST(LaunchOptionsTest, TheAutoplayOptionsRefuseWhatTheyCannotPlay) {
    struct Row {
        const char* arguments;
        const char* error;
    };
    const Row rows[] = {
        {"--headless --autoplay --level 0", "--level needs a level from 1 to 60"},
        {"--headless --autoplay --level 61", "--level needs a level from 1 to 60"},
        {"--headless --autoplay --level", "--level needs a level from 1 to 60"},
        {"--headless --autoplay --campaign 9-3", "--campaign needs levels FIRST-LAST from 1 to 60, in order"},
        {"--headless --autoplay --campaign 1-61", "--campaign needs levels FIRST-LAST from 1 to 60, in order"},
        {"--headless --autoplay --campaign 12", "--campaign needs levels FIRST-LAST from 1 to 60, in order"},
        {"--headless --autoplay --tractor 6", "--tractor needs a tractor from 1 to 5"},
        {"--headless --level 3", "--level needs --autoplay"},
        {"--headless --campaign", "--campaign needs --autoplay"},
        {"--headless --drive --autoplay", "--autoplay and --drive cannot go together"},
        {"--autoplay --paced", "--paced needs the window, without --autoplay or --frames"},
        {"--headless --paced", "--paced needs the window, without --autoplay or --frames"},
    };
    // One folder serves all the rows, so a single check after the loop shows that no refused
    // command line wrote anything there.
    TempDir userDir;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.arguments);
        const Launched run = launch(row.arguments, userDir.path());
        // 2 marks a refused command line, distinct from the 1 that the next test expects when
        // autoplay starts but cannot do what was asked.
        EXPECT_EQ(run.status, 2);
        // The trailing newline pins the end of the message, so extra words after it would fail,
        // while other lines around it are allowed.
        EXPECT_THAT(run.err, testing::HasSubstr(std::string("quellbrook: ") + row.error + "\n"));
        EXPECT_EQ(run.out, "");
    }
    EXPECT_TRUE(std::filesystem::is_empty(userDir.path())) << "nothing started";
}

TEST(LaunchOptionsTest, HeadlessAutoplayPrintsItsLevelsAndTableAndSaysWhetherItWonByItsStatus) {
    // Shared by the three runs below, so what one run stores is there for the next. Even after the
    // levels won before it, the last run cannot afford the 4000 coins for tractor 2.
    TempDir userDir;
    const Launched won = launch("--headless --autoplay --level 1", userDir.path());
    EXPECT_EQ(won.status, 0) << won.err;
    EXPECT_THAT(won.out, testing::StartsWith("level 1 (walk+drive): won in "));
    EXPECT_THAT(won.out, testing::HasSubstr("\nlevel  kind "));
    EXPECT_THAT(won.out, testing::HasSubstr("\nwon 1 of 1 levels in "));
    // Level 3 is still locked in this player's folder: the bot says so and opens it directly.
    const Launched locked = launch("--headless --autoplay --campaign 3-4", userDir.path());
    EXPECT_EQ(locked.status, 0) << locked.err;
    // Matches from the very start of the output, so the notice about the locked level must come
    // before the first result.
    EXPECT_THAT(locked.out, testing::StartsWith("autoplay: level 3 is still locked, so it is opened directly\nlevel 3 (field): won"));
    // The coins do not reach the second tractor: the bot says so and fails.
    const Launched poor = launch("--headless --autoplay --level 1 --tractor 2", userDir.path());
    EXPECT_EQ(poor.status, 1);
    EXPECT_THAT(poor.out, testing::HasSubstr("autoplay: tractor 2 costs 4000 coins"));
}

} // namespace
