// The game binary under the driver, over the real data: launching reaches the menu 8 seconds
// after the splash, and `analytics` and `shares` report what the game sent.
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
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

const std::filesystem::path kData = QB_SOURCE_DATA_DIR;

bool sceneExists(const std::string& scene) { return std::filesystem::exists(kData / "scenes" / (scene + ".json")); }

// Searches the raw text of the files below scenes instead of parsing them. The quotes are part of
// the search, so a longer path that merely contains this one does not match.
bool menuIncludesTheShareButton() {
    if (!sceneExists("MainMenu")) return false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kData / "scenes")) {
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        if (text.str().find("\"menu/share.json\"") != std::string::npos) return true;
    }
    return false;
}

class ServiceCommands : public ::testing::Test {
protected:
    // Runs the binary on `lines`, with the build's settings and `overrides` merged in; one
    // parsed answer per line.
    std::vector<json> drive(const std::string& lines, const json& overrides = json::object()) {
        // The user directory given to the binary is the one loggedEventNames reads afterwards, so
        // drive has to come first.
        return driveWithSettings(scratch.path(), userDir.path(), lines, overrides);
    }
    // Expects one JSON object on each line. If the file does not exist, the first getline fails
    // and the list is empty.
    std::vector<std::string> loggedEventNames() const {
        std::vector<std::string> names;
        std::ifstream in(userDir.path() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) names.push_back(json::parse(line)["name"]);
        return names;
    }
    // Keeps the order of the log, so callers can compare the whole list and thereby also rule out
    // further messages at that level.
    static std::vector<json> linesAt(const json& logAnswer, const char* level) {
        std::vector<json> out;
        for (const auto& line : logAnswer["lines"]) {
            if (line["level"] == level) out.push_back(line["text"]);
        }
        return out;
    }

    // GoogleTest builds a new fixture for each test, so preferences and event files of one test do
    // not reach the next.
    TempDir scratch;
    TempDir userDir;
};

TEST_F(ServiceCommands, StartShowsTheSplashAndAsksForTheMenuEightSecondsLater) {
    // Each command gives one answer, so answers are indexed by command position. The two runs add
    // up to 8.1 s, placing the scene queries at 1 and 3 before the 8 second mark and the one at 5
    // after it.
    auto answers = drive("start\nscene\nrun 7.9\nscene\nrun 0.2\nscene\nget ANALYTICS\n");
    ASSERT_EQ(answers.size(), 7u);
    const json splash = {{"ok", true}, {"scene", "Splash"}, {"loading", false}};
    EXPECT_EQ(answers[1], splash);
    EXPECT_EQ(answers[3], splash);
    if (sceneExists("MainMenu")) {
        EXPECT_EQ(answers[5]["scene"], "MainMenu");
        EXPECT_EQ(answers[6]["name"], "Analytics");
    } else {
        // Without a menu scene the failure shows up in the answer to "run 0.2", the command during
        // which the change falls due. The default turns a missing key into a failed match instead
        // of an exception.
        EXPECT_THAT(answers[4].value("failed", ""), HasSubstr("Scene \"MainMenu\" was not loaded"));
    }
}

TEST_F(ServiceCommands, AnalyticsListsTheEventsInOrderWhileTheCheckFails) {
    auto answers = drive("start\nframes 2\nprefs set levelNumber 3\n"
                         "call ANALYTICS.levelStartAnalytics\ncall ANALYTICS.levelFailAnalytics\n"
                         "call ANALYTICS.levelCompleteAnalytics\nanalytics\nlog\n",
                         {{"analytics", {{"failDependencyCheck", true}}}});
    ASSERT_EQ(answers.size(), 8u);
    // The 3 in each name comes from the levelNumber preference set before the calls. The failed
    // dependency check costs one logged error but no event.
    EXPECT_EQ(answers[6], json::parse(R"({"ok":true,"events":["LevelStart3","LevelFail3","LevelComplete3"]})"));
    EXPECT_THAT(linesAt(answers[7], "error"), ElementsAre("Could not resolve all analytics dependencies: missing"));
    // The same three names must also have reached the file in the user directory, in the same
    // order.
    EXPECT_THAT(loggedEventNames(), ElementsAre("LevelStart3", "LevelFail3", "LevelComplete3"));
}

TEST_F(ServiceCommands, SharesListsTheIntentOfAPressOnTheMenu) {
    if (!menuIncludesTheShareButton()) GTEST_SKIP() << "the menu scene does not include menu/share.json yet";
    // The first-run reward panel would cover the menu.
    auto answers = drive("prefs set PanelShown 1\nstart\nrun 9\npress ShareBtn\nshares\nframes 1\nshares\n");
    ASSERT_EQ(answers.size(), 7u);
    EXPECT_EQ(answers[3], json::parse(R"({"ok":true})"));
    // Asked straight after the press, before another frame has run; the share is only expected
    // once "frames 1" has passed.
    EXPECT_EQ(answers[4], json::parse(R"({"ok":true,"shares":[]})"));
    EXPECT_EQ(answers[6], json::parse(R"({"ok":true,"shares":[{"action":"android.intent.action.SEND","type":"text/plain",
        "extras":{"android.intent.extra.SUBJECT":"Quellbrook","android.intent.extra.TITLE":"TITLE",
                  "android.intent.extra.TEXT":"https://apps.quellbrook.example/store/apps/details?id=com.quellbrook.tractorfarm"},
        "chooser":"Share Via"}]})"));
}

TEST_F(ServiceCommands, ALevelPlayedFromLaunchToItsFailAndItsCompletionIsReported) {
    // Unlike the splash test, this one has nothing to check without both scenes, so it skips
    // instead of taking another branch.
    if (!sceneExists("MainMenu") || !sceneExists("GamePlay")) GTEST_SKIP() << "the menu or gameplay scene is not built yet";
    // Level 3 allows 250 seconds; its first frame holds time behind the instruction panel until
    // the start button.
    auto answers = drive("start\nrun 9\nscene\nprefs set levelNumber 3\nload GamePlay\nframes 1\n"
                         "call GameManager.lvlStart\nrun 255\ncall GameManager.OnRestartClick\nrun 6\nscene\n"
                         "call GameManager.lvlStart\ncall GameManager.callComplete\nanalytics\n");
    // Fourteen commands, fourteen answers: the scene queries are at 2 and 10, the event list at
    // 13.
    ASSERT_EQ(answers.size(), 14u);
    // Checked one by one so that a command refused midway is printed itself, instead of showing
    // only as a wrong event list at the end.
    for (const auto& answer : answers) EXPECT_EQ(answer["ok"], true) << answer;
    EXPECT_EQ(answers[2]["scene"], "MainMenu");
    EXPECT_EQ(answers[10]["scene"], "GamePlay");
    // The first attempt fails through the clock alone, as 255 s exceeds the 250 allowed. After the
    // restart the level number is still 3, so a second LevelStart3 precedes the completion, which
    // is called directly.
    EXPECT_EQ(answers[13]["events"], json::parse(R"(["LevelStart3","LevelFail3","LevelStart3","LevelComplete3"])"));
}

} // namespace
