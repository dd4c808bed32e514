// The game binary under the driver: a scripted session piped into `quellbrook --headless
// --drive`, its answers checked line by line against tests/data/driver/session.answers.
#include "support/GameCommand.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using nlohmann::json;
using ::testing::HasSubstr;

namespace {

// Starts the game as a child process, feeds it a file of commands as standard input, and judges it
// by its exit status, standard output and standard error. drive() does the launching and packs the
// three into a Finished, and script() writes the short sessions that have no file here. Scripts
// and captured output land in `scratch`; preferences go to the folder passed as `userDir`, so two
// drive() calls with the same folder act as two runs by one player.
const std::filesystem::path kSessions = std::filesystem::path(QB_TEST_DATA_DIR) / "driver";

// A last line without a newline still counts, and a file that cannot be opened gives an empty
// list, which shows up later as a wrong number of answers.
std::vector<std::string> readLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Finished {
    // Stays -1 when the process did not exit normally, a value no real exit code (0 to 255) can
    // take.
    int status = -1;
    std::vector<std::string> answers;   // standard output, line by line
    std::string log;                    // standard error
};

class DriverSessionTest : public ::testing::Test {
protected:
    // Runs the binary with `input` on standard input and the player's folder `userDir`.
    Finished drive(const std::filesystem::path& input, const std::filesystem::path& userDir) {
        // A second drive() in the same test reuses these names, so both files are read into the
        // result before returning.
        const auto out = scratch.path() / "answers.txt";
        const auto err = scratch.path() / "stderr.txt";
        const int raw = GameCommand{.arguments = "--headless --drive",
                                    .data = QB_TEST_DATA_DIR,
                                    .userDir = userDir,
                                    .input = input,
                                    .out = out,
                                    .err = err}
                            .run();
        Finished finished;
        finished.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        finished.answers = readLines(out);
        finished.log = readAll(err);
        return finished;
    }
    std::filesystem::path script(const std::string& name, const std::string& lines) {
        auto path = scratch.path() / name;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the game opens it.
        std::ofstream(path) << lines;
        return path;
    }

    TempDir scratch;
    TempDir userDir;
};

TEST_F(DriverSessionTest, ScriptedSessionGetsTheExpectedAnswerForEveryLine) {
    const auto commands = readLines(kSessions / "session.txt");
    const auto expected = readLines(kSessions / "session.answers");
    Finished run = drive(kSessions / "session.txt", userDir.path());

    EXPECT_EQ(run.status, 0);
    // One answer per line up to `quit`; the line after it is never read.
    ASSERT_EQ(run.answers.size(), expected.size()) << run.log;
    // The loop indexes `commands` too, so a mismatch has to stop the test here.
    ASSERT_EQ(commands.size(), expected.size() + 1);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // With exceptions off, a malformed answer becomes a discarded value that fails the
        // comparison and is reported with its line number. Comparing parsed values ignores member
        // order.
        json answer = json::parse(run.answers[i], nullptr, false);
        EXPECT_EQ(answer, json::parse(expected[i])) << "line " << i + 1 << ": " << commands[i] << "\n  got " << run.answers[i];
    }
}

TEST_F(DriverSessionTest, PreferencesOutliveTheProcessAndEndOfInputEndsIt) {
    Finished first = drive(script("set.txt", "prefs set \"high score\" 42\nprefs set coins 7\nprefs del coins\n"), userDir.path());
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(first.answers, std::vector<std::string>(3, R"({"ok":true})"));

    // Neither script has `quit`, and this one also ends without a newline, so end of input must
    // both finish the last command and end the run.
    Finished second = drive(script("get.txt", "prefs keys\nprefs get \"high score\""), userDir.path());
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(second.answers, (std::vector<std::string>{R"({"ok":true,"keys":["high score"]})",
                                                        R"({"ok":true,"value":42,"exists":true})"}));
}

TEST_F(DriverSessionTest, TheLogGoesToStderrAndTheLogCommandNotToTheAnswers) {
    // A player's folder that cannot be made: the preference store logs an error and goes on.
    std::ofstream(scratch.path() / "file") << "not a folder";
    // `file` is a regular file, so no folder can be made under it. `log` comes first, so the error
    // must already be recorded when the first command is answered.
    Finished run = drive(script("log.txt", "log\nprefs set a 1\nprefs get a\n"), scratch.path() / "file" / "player");

    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.answers.size(), 3u) << run.log;
    json lines = json::parse(run.answers[0])["lines"];
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["level"], "error");
    EXPECT_THAT(lines[0]["text"].get<std::string>(), HasSubstr("PreferenceStore: cannot create folder"));
    EXPECT_THAT(run.log, HasSubstr("[error] PreferenceStore: cannot create folder"));
    // The value is still readable within the run, although its folder could not be made.
    EXPECT_EQ(run.answers[2], R"({"ok":true,"value":1,"exists":true})");
}

} // namespace
