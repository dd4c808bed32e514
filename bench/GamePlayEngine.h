#pragma once
// An engine over the game's own data with the game's classes, real physics and the vehicle
// package, as the headless game runs; its player's folder is a fresh one under the temp folder.
#include "BenchEngine.h"

#include "engine/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/GameClasses.h"
#include "sdk/vehicle/VehiclePackage.h"

#include <filesystem>
#include <memory>

struct GamePlayEngine {
    qb::ClassRegistry classes;
    std::unique_ptr<qb::Engine> engine;
    qb::PhysicsWorld* physics = nullptr;   // the engine's
    qb::VehiclePackage* vehicles = nullptr;

    explicit GamePlayEngine(const char* folder) {
        registerGameClasses(classes);
        engine = startBenchEngine(classes, QB_SOURCE_DATA_DIR, folder);
        vehicles = &engine->part<qb::VehiclePackage>();
        physics = &engine->part<qb::PhysicsWorld>();
    }
    GamePlayEngine(const GamePlayEngine&) = delete;
    GamePlayEngine& operator=(const GamePlayEngine&) = delete;
};
