#pragma once
// An engine over the test data with real physics and the vehicle package in it, the Probe
// class registered, and time advanced one fixed physics step at a time.
#include "support/EngineFixture.h"
#include "support/Probe.h"

#include "engine/physics/PhysicsWorld.h"

#include "platform/Time.h"
#include "platform/Vehicle.h"
#include "platform/VehicleInput.h"

#include "sdk/vehicle/VehiclePackage.h"

#include <memory>
#include <string>
#include <vector>

class PhysicsFixture : public EngineFixture {
protected:
    void SetUp() override {
        classes.add<Probe>("Probe");
        registerClasses();
        Probe::journal = &journal;
        startEngine();
        startPhysics();
    }
    void startPhysics() {
        vehicles = &engine->part<qb::VehiclePackage>();
        physics = &engine->part<qb::PhysicsWorld>();
    }
    // A fresh engine, as a new run of the game would have.
    void restart() {
        engine.reset();
        startEngine();
        startPhysics();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Probe::journal = nullptr;
    }
    // For fixtures that bring classes of their own.
    virtual void registerClasses() {}

    // Loads a scene of tests/data/scenes as a scene switch does; no physics step runs.
    void open(const std::string& scene) {
        engine->requestLoad(scene);
        engine->runFrame(0);
        journal.lines.clear();
    }
    void steps(int count) {
        for (int i = 0; i < count; ++i) engine->runFrame(qb::Time::kPhysicsStep);
    }
    qb::SceneObject at(std::string_view path) const { return expectObjectAt(engine->world(), path); }
    // The trigger lines of the journal since the last call.
    std::vector<std::string> contacts() {
        std::vector<std::string> out;
        for (const auto& line : journal.lines) {
            for (const char* kind : {" enter ", " stay ", " leave "}) {
                if (line.find(kind) != std::string::npos) out.push_back(line);
            }
        }
        journal.lines.clear();
        return out;
    }

    Journal journal;
    qb::PhysicsWorld* physics = nullptr;       // the engine's
    qb::VehiclePackage* vehicles = nullptr;
};
