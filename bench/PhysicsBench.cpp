// The cost of physics: one fixed step with a tractor, its tool and 250 field patches under it,
// and one whole frame of a field level of the real gameplay scene (about 26,000 objects) with
// the tractor driving across its field, beside more levels not being played.
#include "BenchEngine.h"
#include "GamePlayEngine.h"

#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "engine/SceneLibrary.h"
#include "engine/physics/PhysicsWorld.h"

#include "game/GameClasses.h"

#include "platform/SceneObject.h"
#include "platform/Physics.h"
#include "platform/Time.h"
#include "platform/VehicleInput.h"

#include "sdk/vehicle/VehiclePackage.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

qb::SceneObject rootNamed(qb::Engine& engine, std::string_view name) {
    for (qb::ObjectId root : engine.world().roots()) {
        if (engine.world().get(root).name == name) return qb::SceneObject(root);
    }
    return {};
}

void BM_PhysicsStepTractorToolAnd250Patches(benchmark::State& state) {
    qb::ClassRegistry classes;
    auto engine = startBenchEngine(classes, std::filesystem::temp_directory_path(), "qb-bench-physics");
    engine->part<qb::VehiclePackage>();
    qb::PhysicsWorld& physics = engine->part<qb::PhysicsWorld>();
    const qb::Json scene = {{"objects",
        {{{"name", "Tractor"},
          {"components", {{"rigidbody", {{"mass", 3000}}}, {"box", {{"size", {2.6, 2.4, 4.4}}}},
                          {"vehicle", {{"topSpeed", 9}}}}},
          {"children", {{{"name", "Plough"}, {"position", {0, 0, -3.2}},
                         {"components", {{"box", {{"size", {2.8, 1, 2}}, {"trigger", true}}}}}}}}},
         {{"name", "Field"},
          {"children", {{{"grid", {{"rows", 25}, {"cols", 10}, {"origin", {-9, 0, 0}}, {"step", {2, 2}}, {"name", "Patch {n}"},
                                   {"template", {{"tag", "Grass"}, {"components", {{"box", {{"size", {2, 1, 2}}, {"trigger", true}}}}}}}}}}}}}}}};
    engine->scenes().instantiate(*engine, scene, "bench.json");
    qb::SceneObject tractor = rootNamed(*engine, "Tractor");
    qb::VehicleInput::setKeys({.throttle = 1, .steer = 0.15f});
    for (auto _ : state) {
        physics.step(qb::Time::kPhysicsStep);
        // Round and round over the patches.
        if (tractor.position().z > 50 || std::fabs(tractor.position().x) > 12) tractor.setPosition({0, 0, -2});
    }
    state.counters["colliders"] = static_cast<double>(physics.colliderCount());
}
BENCHMARK(BM_PhysicsStepTractorToolAnd250Patches)->Unit(benchmark::kMicrosecond);

// Levels not being played: switched off, each with a field of 250 trigger patches and a fence
// of 24 solid posts, as a field level of the gameplay scene has.
qb::Json inactiveLevels(int count) {
    const qb::Json patch = {{"tag", "Grass"}, {"components", {{"box", {{"size", {2, 1, 2}}, {"trigger", true}}}}}};
    const qb::Json post = {{"components", {{"box", {{"size", {0.3, 1.5, 0.3}}}}}}};
    qb::Json levels = qb::Json::array();
    for (int i = 0; i < count; ++i) {
        levels.push_back({{"name", "Extra " + std::to_string(i)}, {"active", false},
                          {"children", {{{"grid", {{"rows", 25}, {"cols", 10}, {"origin", {-9, 0, 0}}, {"step", {2, 2}},
                                                   {"name", "Patch {n}"}, {"template", patch}}}},
                                        {{"grid", {{"rows", 1}, {"cols", 24}, {"origin", {-12, 0, -4}}, {"step", {1, 1}},
                                                   {"name", "Post {n}"}, {"template", post}}}}}}});
    }
    return {{"objects", levels}};
}

// The frame of a field level with the tractor driving round its field; the argument is how many
// levels not being played lie in the scene besides the gameplay scene's own 59. The frame's
// cost stays the same whatever their number.
void BM_FrameOfAFieldLevel(benchmark::State& state) {
    GamePlayEngine game("qb-bench-field-level");
    qb::Engine* engine = game.engine.get();
    qb::PhysicsWorld& physics = *game.physics;
    engine->prefs().setInt("levelNumber", 9);
    engine->requestLoad("GamePlay");
    engine->runFrame(0);
    if (state.range(0) > 0) engine->scenes().instantiate(*engine, inactiveLevels(static_cast<int>(state.range(0))), "bench.json");
    engine->runFrame(1.0 / 60);
    engine->setTimeScale(1);
    qb::SceneObject tractor = rootNamed(*engine, "Tractor");
    qb::VehicleInput::setKeys({.throttle = 1, .steer = 0.3f});
    for (auto _ : state) {
        tractor.get<qb::RigidBody>().isKinematic = false;
        engine->runFrame(1.0 / 60);
    }
    state.counters["objects"] = static_cast<double>(engine->world().count());
    state.counters["colliders"] = static_cast<double>(physics.colliderCount());
    state.counters["stillShapes"] = static_cast<double>(physics.stillShapeCount());
}
BENCHMARK(BM_FrameOfAFieldLevel)->Arg(0)->Arg(60)->Arg(420)->Unit(benchmark::kMicrosecond);

// The gameplay scene's load as a scene switch from the menu does it: read, built, its creation
// steps run, the menu gone.
void BM_LoadGamePlay(benchmark::State& state) {
    GamePlayEngine game("qb-bench-load");
    qb::Engine* engine = game.engine.get();
    engine->prefs().setInt("levelNumber", 9);
    for (auto _ : state) {
        state.PauseTiming();
        engine->requestLoad("MainMenu");
        engine->runFrame(0);
        state.ResumeTiming();
        engine->requestLoad("GamePlay");
        engine->runFrame(0);
    }
    state.counters["objects"] = static_cast<double>(engine->world().count());
}
BENCHMARK(BM_LoadGamePlay)->Unit(benchmark::kMillisecond);

} // namespace
