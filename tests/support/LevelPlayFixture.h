/*
 * Builds a complete gameplay scene as JSON from a few options and runs a real engine over it.
 * SetUp registers the game's classes, writes the menu, settings and default gameplay scene into a
 * temporary folder, and only then starts the engine. A test may overwrite the scene with
 * writeScene, then loads it through open or play, drives it with frames, seconds and call, and
 * looks at the result by object path or through the published managers. The managers' fields and
 * the objects they name are written separately in levelScene, so their names have to agree.
 */
#pragma once
// A small gameplay scene with the three level-play managers, written to a data folder of its
// own (with a one-object "MainMenu") so that restart, next and home really load scenes.
#include "support/EngineFixture.h"
#include "support/TempDir.h"

#include "game/GameClasses.h"
#include "game/level/GameManager.h"
#include "game/level/LevelManager.h"
#include "game/level/timecontrol.h"
#include "game/menu/GUIManager.h"
#include "game/shell/PrefKeys.h"

#include "platform/Prefs.h"
#include "platform/Vehicle.h"

#include <cmath>
#include <fstream>
#include <iostream>
#include <string>

// Each count sizes both the objects and the lists of paths that refer to them, so the two stay in
// step when a test changes one.
struct LevelSceneOptions {
    int levels = 60;            // level objects and start markers
    // Entries run from "objective 0" to "objective 60", so a level number up to 60 is itself a
    // valid index.
    int objectives = 61;
    int players = 3;            // tractor models, and parked tractors for the farmer
    // Switching a manager off leaves out only its own object; the panels, tractor and HUD it would
    // refer to are still built.
    bool gameManager = true;
    bool levelManager = true;
    bool chaseCamera = true;
    float startingTime = 42;    // timecontrol's value in the scene
    int startingCoins = 0;      // GameManager.LevelCoins in the scene
};

inline qb::Json levelScene(const LevelSceneOptions& o) {
    using qb::Json;
    // Numbers from 1: named("Levels/Level ", 2) gives "Levels/Level 1" and "Levels/Level 2". The
    // prefixes must match the "{n}" names of the rows further down.
    auto named = [](std::string prefix, int count) {
        Json list = Json::array();
        for (int n = 1; n <= count; ++n) list.push_back(prefix + std::to_string(n));
        return list;
    };
    auto hidden = [](std::string name) { return Json{{"name", std::move(name)}, {"active", false}}; };
    Json objectives = Json::array();
    for (int n = 0; n < o.objectives; ++n) objectives.push_back("objective " + std::to_string(n));
    Json tools = Json::array();
    Json toolPaths = Json::array();
    // Slots count from 0, unlike levels and models. Effect has to stay the first child, since
    // FieldFixture::effect reads child(0) of a tool.
    for (int slot = 0; slot < 5; ++slot) {
        tools.push_back({{"name", "Tool " + std::to_string(slot)}, {"active", false}, {"children", {hidden("Effect")}}});
        toolPaths.push_back("Tractor/Tools/Tool " + std::to_string(slot));
    }
    Json crops = {hidden("Wheat"), hidden("Cotton"), hidden("Flower"), hidden("Sugar")};
    Json camera = {{"camera", Json::object()}};
    if (o.chaseCamera) camera["chase"] = {{"distance", 12}, {"autoFocus", false}};

    Json objects = Json::array();
    if (o.gameManager) {
        // The strings are paths to objects pushed later in this function, so renaming or moving
        // one there means changing it here too.
        objects.push_back({{"name", "GameManager"}, {"behaviours", {{{"class", "GameManager"}, {"fields", {
            {"LevelCoins", o.startingCoins},
            {"levelCompleteMenu", "CompletePanel"}, {"PrelevelCompleteMenu", "PreCompletePanel"},
            {"pauseMenu", "PausePanel"}, {"loadingPanel", "LoadingPanel"}, {"fadePanel", "FadePanel"},
            {"failpanel", "FailPanel"}, {"MainCamera", "MainCamera"}, {"InstructionPanel", "InstructionPanel"},
            {"BGSound", "BGSound"}, {"FieldBar", "HUD/FieldBar"}, {"PauseBtn", "HUD/PauseBtn"},
            {"StartHand", "HUD/StartHand"}, {"objectives", objectives}, {"ObjectiveText", "HUD/Objective"},
            {"coin_collect", "HUD/Balance"}, {"lvlcoins", "HUD/LevelCoins"}}}}}}});
    }
    if (o.levelManager) {
        objects.push_back({{"name", "LevelManager"}, {"behaviours", {{{"class", "LevelManager"}, {"fields", {
            {"levels", named("Levels/Level ", o.levels)}, {"startPos", named("StartPoints/Start ", o.levels)},
            {"players", named("Tractor/Model ", o.players)}, {"Tools", toolPaths},
            {"FarmerControlPlayers", named("Parked/Parked ", o.players)}, {"Tractor", "Tractor"},
            {"Controls", "Controls"}, {"GasBtn", "Controls/GasBtn"}, {"farmerControls", "FarmerControls"},
            {"farmerControlPlayer", "Farmer"}, {"Assets", {"Scenery/Trees", "Scenery/Barn"}}}}}}}});
    }
    // Added whatever the options say, so a scene without either manager still has its timer.
    objects.push_back({{"name", "LevelTimer"}, {"behaviours", {{{"class", "timecontrol"}, {"fields", {
        {"leveltime", "HUD/Seconds"}, {"timeofEach", o.startingTime}, {"timeBar", "HUD/TimeBar"}}}}}}});
    // A zero step puts all the levels in one place; each starts inactive with its own four hidden
    // crops.
    objects.push_back({{"name", "Levels"}, {"children", {{{"row", {{"count", o.levels}, {"step", {0, 0, 0}},
        {"name", "Level {n}"}, {"template", {{"active", false}, {"children", crops}}}}}}}}});
    // Neighbouring markers differ by 1 in x and 2 in z, so a tractor's position tells which start
    // was used: levels 1 and 3 lie 2 and 4 apart. The turn of 30 differs from the tractor's own
    // 90, so a copied heading shows as well.
    objects.push_back({{"name", "StartPoints"}, {"children", {{{"row", {{"count", o.levels}, {"origin", {1, 0, 0}},
        {"step", {1, 0, 2}}, {"name", "Start {n}"}, {"template", {{"euler", {0, 30, 0}}}}}}}}}});
    // Hidden in the scene, so that a tractor on show proves level setup switched it on.
    objects.push_back({{"name", "Tractor"}, {"active", false}, {"position", {-5, 0, -5}}, {"euler", {0, 90, 0}},
        {"components", {{"rigidbody", Json::object()}}},
        {"children", {{{"row", {{"count", o.players}, {"step", {0, 0, 0}}, {"name", "Model {n}"},
                        {"template", {{"active", false}}}}}},
                      {{"name", "Tools"}, {"children", tools}}}}});
    objects.push_back({{"name", "Parked"}, {"children", {{{"row", {{"count", o.players}, {"step", {0, 0, 0}},
        {"name", "Parked {n}"}, {"template", {{"active", false}}}}}}}}});
    objects.push_back({{"name", "Farmer"}, {"active", false}});
    objects.push_back({{"name", "Scenery"}, {"children", {{{"name", "Trees"}}, {{"name", "Barn"}}}}});
    objects.push_back({{"name", "MainCamera"}, {"components", camera}});
    objects.push_back({{"name", "BGSound"}, {"components", {{"audio", {{"clip", "theme"}, {"volume", 1}}}}}});
    for (const char* panel : {"InstructionPanel", "PausePanel", "PreCompletePanel", "CompletePanel", "FailPanel",
                              "LoadingPanel", "FadePanel"}) {
        objects.push_back(hidden(panel));
    }
    // The objective starts with a text unlike any "objective n", so a test can tell when it has
    // been replaced.
    objects.push_back({{"name", "HUD"}, {"children", {
        {{"name", "Objective"}, {"components", {{"text", {{"text", "scene objective"}}}}}},
        {{"name", "Balance"}, {"components", {{"text", Json::object()}}}},
        {{"name", "LevelCoins"}, {"components", {{"text", {{"text", "0"}}}}}},
        {{"name", "Seconds"}, {"components", {{"text", Json::object()}}}},
        {{"name", "TimeBar"}, {"components", {{"image", {{"fill", 1}}}}}},
        {{"name", "FieldBar"}, {"active", false}},
        {{"name", "PauseBtn"}},
        {{"name", "StartHand"}}}}});
    objects.push_back({{"name", "Controls"}, {"active", false},
                       {"children", {{{"name", "GasBtn"}, {"components", {{"animation", Json::object()}}}}}}});
    objects.push_back(hidden("FarmerControls"));
    return {{"scene", "GamePlay"}, {"objects", objects}};
}

class LevelPlayFixture : public EngineFixture {
protected:
    void SetUp() override {
        registerGameClasses(classes);
        // Must come before the writes below, because an output stream does not create missing
        // folders.
        std::filesystem::create_directories(data.path() / "scenes");
        std::ofstream(data.path() / "scenes" / "MainMenu.json") << R"({"scene": "MainMenu", "objects": [{"name": "Menu"}]})";
        // startEngine gets no settings file here, so the data folder's own is used and has to
        // exist by then.
        std::ofstream(data.path() / "settings.json") << R"({"publisher": {"privacy": "https://quellbrook.test/privacy"}})";
        writeScene({});
        startEngine(data.path());
    }

    // A failing test shows what the engine logged.
    void TearDown() override {
        // Done before the base TearDown, which destroys the engine and its log with it.
        if (HasFailure()) {
            for (const auto& line : engine->log().lines()) std::cerr << "  log: " << line.text << "\n";
        }
        EngineFixture::TearDown();
    }

    void writeScene(const LevelSceneOptions& options) {
        // The stream is a temporary, closed at the end of the statement, so the whole file is
        // written before a load can follow. An earlier scene file is replaced.
        std::ofstream(data.path() / "scenes" / "GamePlay.json") << levelScene(options).dump();
    }

    // Loads "GamePlay" as the menu does: its creation steps run by the end of this frame.
    void open() {
        engine->requestLoad("GamePlay");
        frames(1);
    }
    // Stores the level and the tractor, loads the scene and runs its first frames.
    void play(int level, int tractor = 0) {
        // Both values are stored before the load, so they are in place when the new scene's
        // creation steps run.
        qb::Prefs::setInt(PrefKeys::levelNumber, level);
        qb::Prefs::setInt(PrefKeys::CurrentPlayer, tractor);
        open();
        frames(1);
    }
    // Rounds to whole frames of a sixtieth: 1.5 gives 90, while 0.005 comes to 0.3 and runs none.
    void seconds(double amount) { frames(static_cast<int>(std::lround(amount * 60))); }

    // An object by the names along its path from a root.
    qb::SceneObject at(std::string_view path) const { return objectAt(engine->world(), path); }
    // Reads the object's own flag only: "Controls/GasBtn" can count as shown while its parent
    // Controls is hidden.
    bool shown(std::string_view path) const { return at(path).activeSelf(); }

    // Runs an operation as a scene binding does, with its catch-all if it has one.
    template <class T>
    void call(qb::Instance<T>& published, std::string_view operation) {
        // Looks up the published object at each call, so it follows a scene switch. The name must
        // be an operation the class registers, as the lookup's result is dereferenced at once.
        T& target = published.get();
        engine->invoke(target, *target.classInfo().operation(operation));
    }
    void call(std::string_view operation) { call(GameManager::instance, operation); }

    GameManager& game() const { return GameManager::instance.get(); }
    LevelManager& level() const { return LevelManager::instance.get(); }
    bool anyError() const { return engine->log().contains(qb::LogLevel::Error, ""); }

    // Destroyed before the base fixture's members, which is in order because TearDown has already
    // ended the engine that uses this folder.
    TempDir data;
};
