#pragma once
// A headless engine over the test data folder, with a fresh player folder per test.
#include "support/ObjectAt.h"
#include "support/TempDir.h"

#include "engine/Engine.h"
#include "engine/SceneLibrary.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

class EngineFixture : public ::testing::Test {
protected:
    // Register the classes a test needs first, then start. Starting again ends the engine before
    // it and keeps the player folder, as a new run of the app does. An empty settings file is the
    // data folder's own.
    void startEngine(std::filesystem::path dataDir = QB_TEST_DATA_DIR, std::filesystem::path settingsFile = {}) {
        engine.reset();
        qb::EngineOptions options;
        options.dataDir = std::move(dataDir);
        options.settingsFile = std::move(settingsFile);
        options.userDir = userDir.path();
        options.echoLog = false;
        options.prefs = prefsOptions;
        engine = std::make_unique<qb::Engine>(classes, options);
    }
    // Starts over `dataDir` with the build's settings file, `overrides` merged in ("group": {...}).
    void startWithSettings(const qb::Json& overrides, std::filesystem::path dataDir = QB_SOURCE_DATA_DIR) {
        qb::Json settings = qb::Json::parse(std::ifstream(std::filesystem::path(QB_SOURCE_DATA_DIR) / "settings.json"));
        settings.merge_patch(overrides);
        startEngine(std::move(dataDir), writeSettings(settings));
    }
    // A settings file of the test's own, for startEngine.
    std::filesystem::path writeSettings(const qb::Json& settings) const {
        const auto file = settingsDir.path() / "settings.json";
        std::ofstream(file) << settings.dump(2);
        return file;
    }
    void TearDown() override { engine.reset(); }

    void frames(int count, double step = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i) engine->runFrame(step);
    }
    // Loads a scene given as JSON and runs its creation steps, as a scene switch does.
    std::vector<qb::ObjectId> loadJson(const qb::Json& scene) {
        auto roots = engine->scenes().instantiate(*engine, scene, "test.json");
        for (auto root : roots) engine->createBehaviours(root);
        return roots;
    }
    qb::SceneObject object(qb::ObjectId id) const { return qb::SceneObject(id); }
    bool logged(qb::LogLevel level, std::string_view fragment) const { return engine->log().contains(level, fragment); }

    qb::ClassRegistry classes;
    qb::PreferenceStoreOptions prefsOptions;   // given to the next start
    TempDir userDir;
    TempDir settingsDir;
    std::unique_ptr<qb::Engine> engine;
};
