// The driver's calls, clicks and application services over the DriverFarm test scene.
#include "DriverFixture.h"

#include "engine/PreferenceStore.h"

using nlohmann::json;

namespace {

TEST_F(DriverFarmTest, CallRunsPublicOperationsAndReportsTheirFailures) {
    json answer = ok("call Barn.harvest");
    EXPECT_FALSE(answer.contains("failed"));
    // The scene's barn starts with 12 bales, so one harvest makes 13.
    EXPECT_EQ(value("Barn.hay"), 13);

    ok("call Barn.sell 5");
    EXPECT_EQ(value("Barn.hay"), 8);
    EXPECT_EQ(ok("get Farm/Sign")["text"], "Sold 5");

    // The catch-all keeps the first step and swallows the failure, as a scene binding does.
    answer = ok("call Barn.stumble");
    EXPECT_FALSE(answer.contains("failed"));
    // 8 bales after the sale plus the one added before stumble failed.
    EXPECT_EQ(value("Barn.hay"), 9);

    // Without one the call stops at the failure; the engine logs it and the answer says so.
    EXPECT_EQ(ok("call Barn.collapse")["failed"], "Barn.collapse: the roof fell in");
    // Here nothing is thrown: sell logs an error and returns normally, and the answer carries that
    // logged text as the failure.
    EXPECT_EQ(ok("call Barn.sell 100")["failed"], "Cannot sell 100 bales with 9 in the barn");
    EXPECT_EQ(value("Barn.hay"), 9);
    // The failures stay in the log for `log`.
    json lines = ok("log")["lines"];
    // The three are harvest's info line, collapse's error and the refused sale. The sale of 5 logs
    // nothing and the swallowed stumble leaves no line.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], json::parse(R"({"level":"error","text":"Barn.collapse: the roof fell in"})"));
}

TEST_F(DriverFarmTest, ButtonsListsWhatAPlayerCouldClickAndPressClicksIt) {
    json buttons = ok("buttons")["buttons"];
    // Ids are removed so that everything else can be compared exactly; the first button's id is
    // checked separately below.
    for (auto& button : buttons) button.erase("id");
    EXPECT_EQ(buttons, json::parse(R"([
        {"name":"Harvest","label":"Harvest","calls":["Barn.harvest"]},
        {"name":"Sell","label":"Sell","calls":["Barn.sell 3","Barn.collapse"]}])"));
    EXPECT_EQ(ok("buttons")["buttons"][0]["id"], idOf("Canvas/Harvest"));

    ok("press Canvas/Harvest");
    EXPECT_EQ(value("Barn.hay"), 13);
    // Every binding runs in order; the failing one is reported.
    EXPECT_EQ(ok("press Canvas/Sell")["failed"], "Barn.collapse: the roof fell in");
    // The first binding sold 3 of the 13 bales before the second one failed, and that sale is not
    // undone.
    EXPECT_EQ(value("Barn.hay"), 10);
}

TEST_F(DriverFarmTest, PrefsReadAndWriteThePreferenceStore) {
    // A missing key reads as 0, so only "exists" tells it from a stored 0.
    EXPECT_EQ(ok(R"(prefs get "high score")"), json::parse(R"({"ok":true,"value":0,"exists":false})"));
    ok(R"(prefs set "high score" 42)");
    // The lowest 32-bit integer, so both the minus sign and the full range must survive parsing
    // and storing.
    ok("prefs set coins -2147483648");
    EXPECT_EQ(ok(R"(prefs get "high score")"), json::parse(R"({"ok":true,"value":42,"exists":true})"));
    EXPECT_EQ(engine->prefs().getInt("coins"), -2147483648);
    // Keys come back in alphabetical order, although "high score" was set first.
    EXPECT_EQ(ok("prefs keys")["keys"], json::parse(R"(["coins","high score"])"));
    ok(R"(prefs del "high score")");
    EXPECT_EQ(ok(R"(prefs get "high score")")["exists"], false);
    EXPECT_EQ(ok("prefs keys")["keys"], json::parse(R"(["coins"])"));
}

TEST_F(DriverFarmTest, NetAndFocusSetTheApplicationState) {
    ok("net off");
    EXPECT_FALSE(engine->app().online);
    ok("net on");
    EXPECT_TRUE(engine->app().online);
    ok("focus off");
    EXPECT_FALSE(engine->app().focused);
    // The change reaches the scene's behaviours as well as the application state: Gate's focus
    // callback wrote this.
    EXPECT_EQ(value("Gate.last"), "focus off");
    ok("focus on");
    EXPECT_EQ(value("Gate.last"), "focus on");
}

TEST_F(DriverFarmTest, LogAndUrlsReportWhatTheGameDid) {
    EXPECT_EQ(ok("urls")["urls"], json::array());
    ok("call Barn.harvest");
    ok("call Barn.advertise");
    ok("call Barn.advertise");
    // Opening the same address twice gives two entries, in order; repeats are not merged.
    EXPECT_EQ(ok("urls")["urls"], json::parse(R"(["https://quellbrook.example/market","https://quellbrook.example/market"])"));
    EXPECT_EQ(ok("log")["lines"], json::parse(R"([
        {"level":"info","text":"Harvested; hay is 13"},
        {"level":"info","text":"Opening https://quellbrook.example/market"},
        {"level":"info","text":"Opening https://quellbrook.example/market"}])"));
    // Reading the log uses it up, so a second read with nothing in between is empty.
    EXPECT_EQ(ok("log")["lines"], json::array());
}

} // namespace
