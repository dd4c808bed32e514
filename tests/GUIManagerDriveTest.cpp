// A fresh install played through the real binary under the driver: from the menu's first frame
// through the reward, the garage and every route panel to a level button and "GamePlay", only
// by pressing what a player could press.
#include "support/GameCommand.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using nlohmann::json;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

namespace {

// Plays the menu in a separate process by sending it a script of commands and judging the answers
// afterwards. Each Step pairs one command line with a check, and small builders make the usual
// pairs. The fixture joins the commands, runs them all in one process and gets back one JSON
// answer per line, which the tests then match to the steps by index. The whole script is therefore
// fixed before the first answer is seen: a failed check does not stop the steps after it, and
// later failures may only follow from an earlier one.
const std::filesystem::path kData = QB_SOURCE_DATA_DIR;

// The check is held back until the whole run has returned, so it must own what it needs; the
// builders move their arguments into the lambda for that reason.
struct Step {
    std::string command;
    std::function<void(const json&)> check;
};

// Every key of `part` is in `whole` with the same value; objects are compared the same way.
void expectContains(const json& whole, const json& part, const std::string& where = "") {
    for (auto it = part.begin(); it != part.end(); ++it) {
        const std::string key = where + "/" + it.key();
        // The assertion leaves this call before the lookups below, because operator[] on a const
        // json object requires the key to be there.
        ASSERT_TRUE(whole.contains(it.key())) << "no " << key << " in " << whole.dump();
        if (it->is_object()) {
            expectContains(whole[it.key()], *it, key);
        } else {
            EXPECT_EQ(whole[it.key()], *it) << key;
        }
    }
}

// Accepts whatever else the answer holds; the dump puts the driver's own reason in the failure
// message.
Step ok(std::string command) {
    return {std::move(command), [](const json& answer) { EXPECT_EQ(answer["ok"], true) << answer.dump(); }};
}
// Fields of the answer that `part` does not name are ignored, so a step states only what it cares
// about.
Step answers(std::string command, json part) {
    return {std::move(command), [part = std::move(part)](const json& answer) {
                EXPECT_EQ(answer["ok"], true) << answer.dump();
                expectContains(answer, part);
            }};
}
// A missing "error" field reads as an empty text, which fails the match instead of throwing.
Step refused(std::string command, std::string reason) {
    return {std::move(command), [reason = std::move(reason)](const json& answer) {
                EXPECT_EQ(answer["ok"], false);
                EXPECT_THAT(answer.value("error", ""), HasSubstr(reason));
            }};
}
// The order counts, and an extra button fails as much as a missing one. An empty list expects no
// buttons at all.
Step buttonsAre(std::vector<std::string> names) {
    return {"buttons", [names = std::move(names)](const json& answer) {
                std::vector<std::string> got;
                for (const json& button : answer["buttons"]) got.push_back(button["name"]);
                EXPECT_THAT(got, ElementsAreArray(names));
            }};
}
Step pref(const std::string& key, int value) { return answers("prefs get " + key, {{"value", value}}); }
Step visible(const std::string& ref, bool shown) { return answers("get " + ref, {{"visible", shown}}); }

// Each test gets two temporary folders of its own. What a run stores goes to `player`, so emptying
// that folder gives a fresh install again.
class GUIManagerDriveTest : public ::testing::Test {
protected:
    // Runs the steps in one process; returns its answers, one per step.
    // `overrides` are merged into the build's settings file.
    std::vector<json> drive(const std::vector<Step>& steps, const json& overrides = json::object()) {
        // One command to a line is what ties answer i to step i, so a command must not contain a
        // line break.
        std::string lines;
        for (const Step& step : steps) lines.append(step.command).append("\n");
        return driveWithSettings(scratch.path(), player.path(), lines, overrides);
    }

    TempDir scratch;
    TempDir player;
};

TEST_F(GUIManagerDriveTest, AFreshInstallPressesItsWayIntoALevel) {
    // Decides how the script ends: with the scene's file present the last scene is "GamePlay",
    // without it the menu stays and the log must name the failed load.
    const bool gamePlayReady = std::filesystem::exists(kData / "scenes" / "GamePlay.json");
    // The run lengths are fitted to the menu's waits. 1.6 seconds outlast the purchase warning and
    // 3.05 the overlay before the mode panel. After the level's Next, 0.5 + 5.5 make 6 seconds
    // with nothing loading yet, and one more frame starts the load. Pressing Buy answers ok even
    // though 200 coins cannot pay 4000, because the press itself worked; the warning and the
    // unchanged coins show the refusal.
    const std::vector<Step> steps{
        ok("load MainMenu"),
        ok("frames 1"),
        pref("Sound", 1),
        pref("SFX", 1),
        pref("Player1", 1),
        answers("get CoinBar/Coins", {{"text", "0"}}),
        answers("time", {{"timeScale", 0.0}}),
        buttonsAre({"Collect"}),
        answers("field GUIManager.totalLevel", {{"value", 60}}),
        ok("run 2"),
        // The reward.
        ok("press StartRewardPanel/Card/Collect"),
        answers("time", {{"timeScale", 1.0}}),
        pref("coin_collect", 200),
        pref("PanelShown", 1),
        answers("get CoinBar/Coins", {{"text", "200"}}),
        ok("run 0.5"),
        // The garage: a tractor too dear, then the first one.
        ok("press MainPanel/Play"),
        answers("get GarageCam", {{"state", "GarageCameraAnim"}}),
        ok("press TractorPanel/Next"),
        answers("get TractorPanel/PriceTag/Price", {{"text", "4000"}}),
        ok("press TractorPanel/Buy"),
        visible("TractorPanel/Warning", true),
        ok("run 1.6"),
        visible("TractorPanel/Warning", false),
        pref("coin_collect", 200),
        ok("press TractorPanel/Previous"),
        visible("TractorPanel/Select", true),
        ok("press TractorPanel/Select"),
        pref("CurrentPlayer", 0),
        // Difficulty, environment, season, time.
        visible("DiffPanel", true),
        ok("press DiffPanel/Next"),
        refused("press EnviPanel/Next", "not visible"),
        ok("press EnviPanel/Hills"),
        ok("press EnviPanel/Next"),
        ok("press SeasonPanel/Next"),
        ok("press TimePanel/Next"),
        visible("ModePanel", true),
        buttonsAre({}),
        ok("run 3.05"),
        // Crop group and level.
        refused("press ModePanel/Cotton", "covered by 'CottonLock'"),
        ok("press ModePanel/Wheat"),
        ok("press ModePanel/Next"),
        visible("WheatPanel", true),
        refused("press \"WheatPanel/Level 2\"", "covered by 'Lock'"),
        ok("press \"WheatPanel/Level 1\""),
        pref("levelNumber", 1),
        ok("press WheatPanel/Next"),
        visible("loadPanel", true),
        ok("step 0.5"),
        ok("run 5.5"),
        answers("scene", {{"scene", "MainMenu"}, {"loading", false}}),
        ok("frames 1"),
        answers("scene", {{"scene", "MainMenu"}, {"loading", true}}),
        ok("frames 3"),
        answers("scene", {{"scene", gamePlayReady ? "GamePlay" : "MainMenu"}, {"loading", false}}),
        pref("levelNumber", 1),
        {"log",
         [gamePlayReady](const json& answer) {
             // With the scene present, a single error line fails the test; without it, each error
             // must be the one about this scene.
             for (const json& line : answer["lines"]) {
                 if (line["level"] != "error") continue;
                 // Until the gameplay scene exists, its load is requested and fails by name.
                 EXPECT_FALSE(gamePlayReady) << line.dump();
                 EXPECT_THAT(line["text"].get<std::string>(), HasSubstr("Scene \"GamePlay\" was not loaded"));
             }
         }},
    };
    const std::vector<json> got = drive(steps);
    // A run that stopped early would return fewer answers, and the loop below would then index
    // past their end.
    ASSERT_EQ(got.size(), steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + steps[i].command);
        steps[i].check(got[i]);
    }
}

// An ad format whose identifier is malformed is off for the run; the route around it goes on.
TEST_F(GUIManagerDriveTest, AMalformedAdIdentifierLeavesTheRouteToTheLevelOpen) {
    const bool gamePlayReady = std::filesystem::exists(kData / "scenes" / "GamePlay.json");
    for (const char* format : {"appOpen", "interstitial"}) {
        SCOPED_TRACE(format);
        std::filesystem::remove_all(player.path());   // a fresh install each time
        // The 6.1 seconds after the last press cover the wait before the level loads, and the four
        // frames let that load finish or fail.
        const std::vector<Step> steps{
            ok("start"),
            ok("run 9"),
            answers("scene", {{"scene", "MainMenu"}}),
            ok("press StartRewardPanel/Card/Collect"),
            ok("press MainPanel/Play"),
            ok("press TractorPanel/Select"),
            ok("press DiffPanel/Next"),
            ok("press EnviPanel/Hills"),
            ok("press EnviPanel/Next"),
            ok("press SeasonPanel/Next"),
            ok("press TimePanel/Next"),
            ok("run 3.05"),
            visible("loadPanel", false),
            ok("press ModePanel/Wheat"),
            ok("press ModePanel/Next"),
            ok("press \"WheatPanel/Level 1\""),
            ok("press WheatPanel/Next"),
            ok("run 6.1"),
            ok("frames 4"),
            answers("scene", {{"scene", gamePlayReady ? "GamePlay" : "MainMenu"}}),
        };
        // Braced pairs that start with text become JSON objects, so the first pass merges in
        // {"ads": {"appOpen": "not-an-ad-unit", "closeSeconds": 0.1}}. Only one format is
        // malformed in each run.
        const std::vector<json> got = drive(steps, {{"ads", {{format, "not-an-ad-unit"}, {"closeSeconds", 0.1}}}});
        ASSERT_EQ(got.size(), steps.size());
        for (std::size_t i = 0; i < steps.size(); ++i) {
            SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + steps[i].command);
            steps[i].check(got[i]);
        }
        // The message may come with the answer to "start" or to "run 9", so the two are searched
        // together.
        EXPECT_THAT(got[0].dump() + got[1].dump(), HasSubstr("malformed ad-unit identifier 'not-an-ad-unit'"));
    }
}

} // namespace
