// The driver's scene, clock and object commands over the DriverFarm test scene.
#include "DriverFixture.h"

#include <gmock/gmock.h>

#include <fstream>

using nlohmann::json;
using ::testing::HasSubstr;

namespace {

// Changes the game through driver commands and reads the effect back through others, so both sides
// of the protocol are tested together. Tests on DriverTest call start() themselves and begin
// without a scene, at frame 0; those on DriverFarmTest begin with the farm loaded, which has
// already cost one frame. Expected frame numbers and times include that frame. `field` and `get`
// show what objects hold, `time` and `scene` show the state of the engine.
TEST_F(DriverTest, StartAndLoadSwitchTheSceneInWithinOneFrame) {
    start();
    EXPECT_EQ(ok("scene"), json::parse(R"({"ok":true,"scene":null,"loading":false})"));
    EXPECT_EQ(refused("get Barn"), "no live instance of Barn");

    ok("start");
    EXPECT_EQ(ok("scene")["scene"], engine->scenes().buildOrder().front());
    EXPECT_EQ(ok("time")["frame"], 1);

    ok("load DriverFarm");
    EXPECT_EQ(ok("scene")["scene"], "DriverFarm");
    EXPECT_EQ(ok("time")["frame"], 2);
    // The creation steps ran (the barn published itself and got its fields); its first frame
    // comes with the next one.
    EXPECT_EQ(value("Barn.hay"), 12);
    // Loading uses up a frame, but the barn's own ticks start with the next one, so its count
    // stays one behind the frames spent since the load began.
    EXPECT_EQ(value("Barn.ticks"), 0);
    ok("frames 1");
    EXPECT_EQ(value("Barn.ticks"), 1);

    // Here the game itself asks for the scene, so the switch is only pending when the call
    // returns. Unlike `load`, `call` runs no frame to complete it.
    ok("call Barn.moveToYard");
    EXPECT_EQ(ok("scene"), json::parse(R"({"ok":true,"scene":"DriverFarm","loading":true})"));
    ok("frames 3");
    EXPECT_EQ(ok("scene"), json::parse(R"({"ok":true,"scene":"DriverYard","loading":false})"));
}

TEST_F(DriverTest, BadSceneDataAndAnEmptyBuildAreRefused) {
    TempDir data;
    std::filesystem::create_directories(data.path() / "scenes");
    std::ofstream(data.path() / "scenes" / "build.json") << R"({"scenes": []})";
    // The object's name is a number where a string belongs, so the file is valid JSON but not a
    // valid scene.
    std::ofstream(data.path() / "scenes" / "Broken.json") << R"({"scene": "Broken", "objects": [{"name": 7}]})";
    start(data.path());

    EXPECT_EQ(refused("start"), "the build lists no scenes");
    // An empty build is refused before any frame runs, unlike the broken scene below.
    EXPECT_EQ(ok("time")["frame"], 0);
    // The load was tried, so its frame has run.
    EXPECT_THAT(refused("load Broken"), HasSubstr("Scene \"Broken\" was not loaded"));
    EXPECT_EQ(ok("time")["frame"], 1);
    EXPECT_EQ(ok("scene")["scene"], nullptr);
}

TEST_F(DriverFarmTest, FramesRunWholeStepsOfTheRealClock) {
    EXPECT_EQ(ok("run 1")["frames"], 60);
    EXPECT_EQ(ok("step 0.25")["step"], 0.25);
    EXPECT_EQ(ok("run 1")["frames"], 4);
    // Part of a step rounds up: 0.3 s at 0.25 s a step is 1.2 steps, so two frames run and the
    // clock moves 0.5 s.
    EXPECT_EQ(ok("run 0.3")["frames"], 2);
    EXPECT_EQ(ok("run 0")["frames"], 0);
    EXPECT_EQ(ok("frames 3")["frames"], 3);
    // One loading frame and 60 more at 1/60 s make 1.0167 s; then 4, 2 and 3 frames of 0.25 s add
    // 2.25 s, giving 3.2667 s. The frames add up to 1 + 60 + 4 + 2 + 3 = 70.
    EXPECT_EQ(ok("time"), json::parse(R"({"ok":true,"timeScale":1.0,"time":3.2667,"realTime":3.2667,"frame":70})"));
    // Scaled time follows the game's time scale; the real clock and the step do not.
    ok("call Barn.slowDown");
    ok("frames 2");
    // Two frames add 0.5 s of real time but, at half speed, 0.25 s of game time.
    EXPECT_EQ(ok("time"), json::parse(R"({"ok":true,"timeScale":0.5,"time":3.5167,"realTime":3.7667,"frame":72})"));
    // Ticks count frames, not scaled time: 72 frames less the loading one.
    EXPECT_EQ(value("Barn.ticks"), 71);
}

TEST_F(DriverFarmTest, GetReportsTheObjectAndWhatItsComponentsHold) {
    json tractor = ok("get Tractor");
    // The id is left out of the comparison because its value is not fixed by the scene.
    tractor.erase("id");
    EXPECT_EQ(tractor, json::parse(R"({"ok":true,"name":"Tractor","tag":"Vehicle","active":true,"visible":true,
        "position":[1.2346,0.5,-3.0],"euler":[0.0,45.0,0.0],"children":0,"clip":"","kinematic":true,"collider":true,
        "behaviours":[]})"));

    json farm = ok("get Barn");
    EXPECT_EQ(farm["name"], "Farm");
    EXPECT_EQ(farm["children"], 2);
    EXPECT_EQ(farm["state"], "closed");
    EXPECT_EQ(farm["volume"], 0.8);
    EXPECT_EQ(farm["sounds"], json::array());
    EXPECT_EQ(farm["particles"], 0);
    EXPECT_EQ(farm["behaviours"], json::array({"Barn"}));
    // An object without a collider has no such member at all, while the scarecrow below has one
    // that is switched off and reports false.
    EXPECT_FALSE(farm.contains("collider"));

    ok("call Barn.harvest");
    ok("call Barn.harvest");
    farm = ok("get Farm");
    EXPECT_EQ(farm["state"], "open");
    // The list keeps repeats, so two harvests leave two entries.
    EXPECT_EQ(farm["sounds"], json::array({"moo", "moo"}));
    EXPECT_EQ(farm["particles"], 2);

    EXPECT_EQ(ok("get Farm/Sign")["text"], "Fresh hay");
    EXPECT_EQ(ok(R"(get "Canvas/Hay bar")")["fill"], 0.25);
    EXPECT_EQ(ok("get Scarecrow")["collider"], false);
    json hidden = ok(R"(get "Farm/Plots/Plot B")");
    EXPECT_EQ(hidden["active"], false);
    EXPECT_EQ(hidden["visible"], false);
    json sprout = ok(R"(get "Farm/Plots/Plot A/Sprout")");
    EXPECT_EQ(sprout["active"], true);
    EXPECT_EQ(sprout["position"], json::parse("[10.0,0.0,0.0]"));
}

TEST_F(DriverFarmTest, EveryReferenceFormReachesItsObject) {
    const std::uint64_t tractor = idOf("Tractor");
    struct Row {
        std::string ref;
        std::string name;
    };
    // The first step is a class, a root object's name, a root index or an id; `.` then reads a
    // reference field and `/` goes down to a child by name or index. Indexes count from 0, so
    // `Barn.plots[2]` is the third plot.
    const std::vector<Row> rows = {
        {"Barn", "Farm"},
        {"Gate", "Gate"},   // a class and a root of that name: the class's instance
        {"Barn.gate", "Gate"},
        {"Barn.sign", "Sign"},
        {"Barn.plots[2]", "Plot C"},
        {"Barn.plots[0]/Sprout", "Sprout"},
        {"Barn.plots[0]/[0]", "Sprout"},
        {"Barn/Plots/Plot B", "Plot B"},
        {"Farm/Plots/[1]", "Plot B"},
        {"[1]", "Gate"},
        {"[0]/[0]", "Sign"},
        {"Canvas/Harvest/Label", "Label"},
        {"#" + std::to_string(tractor), "Tractor"},
        {"#" + std::to_string(idOf("Farm")) + "/Plots", "Plots"},
    };
    // The quotes keep a reference with spaces, such as `Farm/Plots/Plot B`, in one word.
    for (const Row& row : rows) EXPECT_EQ(ok("get \"" + row.ref + "\"")["name"], row.name) << row.ref;

    ok("load DriverYard");
    // The farm went with its scene, and its tractor's old id must not lead to an object of the new
    // one.
    EXPECT_EQ(refused("get #" + std::to_string(tractor)), "no live object has id #" + std::to_string(tractor));
    EXPECT_EQ(refused("get Barn"), "no live instance of Barn");
}

TEST_F(DriverFarmTest, FieldShowsValuesByTypeAndExpandsReferences) {
    struct Row {
        std::string field;
        json value;
    };
    const std::vector<Row> rows = {
        {"Barn.hay", 12},
        {"Barn.price", 2.5},
        {"Barn.open", true},
        {"Barn.keeper", "Ada Moss"},
        {"Barn.season", "autumn"},
        {"Barn.harvestsEver", 0},
        {"Gate.last", ""},
    };
    for (const Row& row : rows) EXPECT_EQ(value(row.field), row.value) << row.field;

    // An expanded reference is the same description `get` gives, so only the `ok` member has to be
    // removed before comparing.
    json gate = ok("get Gate");
    gate.erase("ok");
    EXPECT_EQ(value("Barn.gate"), gate);
    EXPECT_EQ(value("Barn.sign")["text"], "Fresh hay");
    json plots = value("Barn.plots");
    ASSERT_EQ(plots.size(), 3u);
    EXPECT_EQ(plots[0]["name"], "Plot A");
    // An inactive object still keeps its place in the list, so later indexes do not shift.
    EXPECT_EQ(plots[1]["visible"], false);
    EXPECT_EQ(value("Barn.plots[2]")["name"], "Plot C");

    // Statics need no live instance; instance fields do.
    ok("call Barn.harvest");
    ok("load DriverYard");
    EXPECT_EQ(value("Barn.harvestsEver"), 1);
    EXPECT_EQ(refused("field Barn.hay"), "no live instance of Barn");
}

TEST_F(DriverFarmTest, FindListsVisibleObjectsWithTheTagDepthFirst) {
    // Sprout comes before Plot C because a plot's children are visited before its next sibling.
    // Inactive Plot B is not listed.
    std::vector<std::uint64_t> crops = {idOf("Farm/Plots/Plot A"), idOf("Farm/Plots/Plot A/Sprout"), idOf("Farm/Plots/Plot C")};
    EXPECT_EQ(ok("find Crop")["ids"], json(crops));
    EXPECT_EQ(ok("find Vehicle")["ids"], json::array({idOf("Tractor")}));
    EXPECT_EQ(ok("find crop")["ids"], json::array());
}

TEST_F(DriverFarmTest, ContactDeliversTriggersOnlyBetweenVisibleEnabledColliders) {
    struct Row {
        std::string line;
        bool delivered;
        std::string gateSaw;
    };
    // Rows run in order and share the gate's state: where nothing is delivered, `gateSaw` repeats
    // the last message that was. The gate names the other object whichever side of the command it
    // stands on. `Barn.plots[1]` is the inactive Plot B.
    const std::vector<Row> rows = {
        {"contact enter Tractor Gate", true, "enter Tractor"},
        {"contact stay Gate Tractor", true, "stay Tractor"},
        {"contact leave Tractor Gate", true, "leave Tractor"},
        {"contact enter Shed Gate", false, "leave Tractor"},       // inactive
        {"contact enter Scarecrow Gate", false, "leave Tractor"},  // its collider is off
        {"contact enter Farm/Sign Gate", false, "leave Tractor"},  // no collider
        {"contact enter Barn.plots[0] Gate", true, "enter Plot A"},
        {"contact enter Gate Barn.plots[1]", false, "enter Plot A"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ok(row.line)["delivered"], row.delivered) << row.line;
        EXPECT_EQ(value("Gate.last"), row.gateSaw) << row.line;
    }
}

TEST_F(DriverFarmTest, MovePlacesObjectsInTheWorld) {
    ok("move Tractor 5 6 7");
    json tractor = ok("get Tractor");
    EXPECT_EQ(tractor["position"], json::parse("[5.0,6.0,7.0]"));
    // Without YAW the old heading of 45 degrees is kept.
    EXPECT_EQ(tractor["euler"], json::parse("[0.0,45.0,0.0]"));
    ok("move Tractor -1 0 2.5 180");
    EXPECT_EQ(ok("get Tractor")["euler"], json::parse("[0.0,180.0,0.0]"));
    // A child of the turned barn lands at the world position and heading asked for.
    ok("move Farm/Sign 1 2 3 30");
    json sign = ok("get Farm/Sign");
    EXPECT_EQ(sign["position"], json::parse("[1.0,2.0,3.0]"));
    EXPECT_EQ(sign["euler"], json::parse("[0.0,30.0,0.0]"));
}

} // namespace
