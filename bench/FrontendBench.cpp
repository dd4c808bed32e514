// The front end's work per frame on a field level's worth of objects, without a GPU: gathering
// the shapes to draw (with culling), baking them into one vertex list, playing the sounds that
// started, placing the shadows and throwing the particles.
#include "BenchEngine.h"

#include "frontend/EngineHum.h"
#include "frontend/Mixer.h"
#include "frontend/ParticleEffects.h"
#include "frontend/SceneBake.h"
#include "frontend/SceneFrame.h"
#include "frontend/SceneLooks.h"
#include "frontend/ShadowCasters.h"
#include "frontend/SoundPlayer.h"

#include "engine/Engine.h"

#include "platform/AudioSource.h"
#include "platform/Camera.h"
#include "platform/SceneObject.h"
#include "platform/Look.h"
#include "platform/ParticleSystem.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

namespace {

qb::Shape shape(qb::Shape::Kind kind, qb::Vec3 size) {
    qb::Shape out;
    out.kind = kind;
    out.size = size;
    return out;
}

// Patches in rows of a hundred under one parent each, seen by a chase camera from one corner.
struct FieldScene {
    qb::ClassRegistry classes;
    std::unique_ptr<qb::Engine> engine;

    explicit FieldScene(int patches) {
        engine = startBenchEngine(classes, std::filesystem::temp_directory_path() / "qb-bench-frontend", "qb-bench-frontend");
        qb::World& world = engine->world();
        qb::ObjectId camera = world.create("MainCamera");
        world.setLocalPosition(camera, {-5, 6, -12});
        world.setLocalRotation(camera, qb::Quat::fromEuler({14, 20, 0}));
        qb::SceneObject(camera).add<qb::Camera>();
        qb::ObjectId row;
        for (int i = 0; i < patches; ++i) {
            if (i % 100 == 0) row = world.create("Row");
            qb::ObjectId patch = world.create("Patch", row);
            world.setLocalPosition(patch, {static_cast<float>(i % 100) * 1.5f, 0, static_cast<float>(i / 100) * 1.5f});
            auto& look = qb::SceneObject(patch).add<qb::Look>();
            std::vector<qb::Shape> shapes{shape(qb::Shape::Kind::Plane, {1.4f, 1, 1.4f})};
            if (i % 4 == 0) shapes.push_back(shape(qb::Shape::Kind::Box, {0.3f, 0.6f, 0.3f}));
            look.shapes = std::move(shapes);
            if (i % 50 == 0) qb::SceneObject(patch).add<qb::AudioSource>();
        }
    }
};

void BM_CollectFieldScene(benchmark::State& state) {
    FieldScene scene(static_cast<int>(state.range(0)));
    const qb::ShapeMeshes meshes = qb::allShapeMeshes();
    qb::SceneLooks looks(scene.engine->world(), meshes);
    qb::SceneFrame frame;
    for (auto _ : state) {
        looks.collect({}, 0, frame);
        benchmark::DoNotOptimize(frame.drawn());
    }
    state.counters["drawn"] = static_cast<double>(frame.drawn());
    state.counters["culled"] = static_cast<double>(frame.culled);
}
BENCHMARK(BM_CollectFieldScene)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

void BM_BakeFieldScene(benchmark::State& state) {
    FieldScene scene(static_cast<int>(state.range(0)));
    const qb::ShapeMeshes meshes = qb::allShapeMeshes();
    qb::SceneLooks looks(scene.engine->world(), meshes);
    qb::SceneFrame frame;
    looks.collect({}, 0, frame);
    qb::BakedScene baked;
    for (auto _ : state) {
        baked.vertices.clear();
        baked.triangles.clear();
        qb::bakeScene(frame, meshes, baked);
        benchmark::DoNotOptimize(baked.vertices.data());
    }
    state.counters["vertices"] = static_cast<double>(baked.vertices.size());
    state.counters["triangles"] = static_cast<double>(baked.triangles.size() / 3);
}
BENCHMARK(BM_BakeFieldScene)->Arg(20000)->Unit(benchmark::kMicrosecond);

// A frame of sounds: one clip starts on one of the field's sources, whatever the field's size.
void BM_PlaySoundsFieldScene(benchmark::State& state) {
    FieldScene scene(static_cast<int>(state.range(0)));
    scene.engine->playback().setListening(true);
    qb::Mixer mixer;
    qb::ClipLibrary clips(44100);
    qb::SoundPlayer player(mixer, clips);
    qb::AudioSource& source = qb::SceneObject(scene.engine->world().findChild(scene.engine->world().roots()[1], "Patch")).get<qb::AudioSource>();
    for (auto _ : state) {
        source.playOneShot("coin_chime");
        player.update(scene.engine->world(), scene.engine->playback(), false);
    }
}
BENCHMARK(BM_PlaySoundsFieldScene)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// A frame of shadows on the field: a tractor that casts one and forty still casters (buildings,
// trees), while the tractor's pose and those of twenty other objects are set a few times over,
// as physics steps and animations do.
void BM_ShadowsFieldScene(benchmark::State& state) {
    FieldScene scene(static_cast<int>(state.range(0)));
    qb::World& world = scene.engine->world();
    auto caster = [&](qb::Vec3 at) {
        qb::ObjectId id = world.create("Caster");
        world.setLocalPosition(id, at);
        auto look = std::make_unique<qb::Look>();
        look->shadow = true;
        look->shapes = std::vector<qb::Shape>(12, shape(qb::Shape::Kind::Box, {1, 1, 1}));
        scene.engine->attach(id, std::move(look));
        return id;
    };
    qb::ShadowCasters shadows(world);
    const qb::ObjectId tractor = caster({0, 0, 0});
    for (int i = 0; i < 40; ++i) caster({static_cast<float>(i) * 7, 0, -20});
    std::vector<qb::ObjectId> movers;
    for (int i = 0; i < 20; ++i) movers.push_back(world.create("Mover"));
    qb::SoftQuads quads;
    float x = 0;
    for (auto _ : state) {
        for (int step = 0; step < 3; ++step) {
            x = std::fmod(x + 0.01f, 10.0f);   // back and forth across the field
            world.setLocalPosition(tractor, {x, 0, 0});
            for (qb::ObjectId mover : movers) world.setLocalPosition(mover, {x, 1, 0});
        }
        quads.clear();
        shadows.draw(0, {}, 420, quads);
        benchmark::DoNotOptimize(quads.vertices.data());
    }
    state.counters["shadows"] = static_cast<double>(quads.count());
}
BENCHMARK(BM_ShadowsFieldScene)->Arg(2000)->Unit(benchmark::kMicrosecond);

// A frame of the sprayer at work: a looping system throwing mist, thrown, flown and drawn.
void BM_SprayWorking(benchmark::State& state) {
    FieldScene scene(100);
    scene.engine->playback().setListening(true);
    qb::World& world = scene.engine->world();
    qb::ObjectId boom = world.create("Boom");
    auto& spray = qb::SceneObject(boom).add<qb::ParticleSystem>();
    spray.style = qb::ParticleSystem::Style::Spray;
    spray.loop = true;
    spray.duration = 1;
    spray.width = 5.6f;
    spray.play();
    qb::ParticleEffects effects;
    qb::CameraView camera{.position = {0, 6, -12}};
    qb::SoftQuads quads;
    double now = 0;
    for (auto _ : state) {
        effects.update(world, scene.engine->playback(), now += 1.0 / 60);
        quads.clear();
        effects.draw(camera, now, quads);
        benchmark::DoNotOptimize(quads.vertices.data());
    }
    state.counters["particles"] = static_cast<double>(effects.particles());
}
BENCHMARK(BM_SprayWorking)->Unit(benchmark::kMicrosecond);

// What a tune costs before its first sound: its recipe made and its tones placed, nothing
// rendered (the old whole loop took its full length in samples up front).
void BM_MakeTune(benchmark::State& state) {
    for (auto _ : state) {
        qb::ClipLibrary clips(44100);
        benchmark::DoNotOptimize(clips.clip("menu_music").sound->length());
    }
}
BENCHMARK(BM_MakeTune)->Unit(benchmark::kMicrosecond);

// The audio thread's work for one device buffer (1024 stereo frames, 23 ms of sound) while a
// level plays: its tune, the engine and a working tool, each made as it plays.
void BM_MixLevelSounds(benchmark::State& state) {
    constexpr int kRate = 44100, kFrames = 1024;
    qb::Mixer mixer;
    qb::ClipLibrary clips(kRate);
    auto hum = std::make_shared<qb::EngineHum>(kRate);
    hum->setTune({.firing = 50, .volume = 0.5f, .load = 1});
    mixer.play({1, 0}, clips.clip("gameplay_theme").sound, 1, true);
    mixer.play({2, 0}, hum, 1, true);
    mixer.play({3, 0}, clips.clip("tool_work").sound, 0.5f, true);
    std::vector<float> out(kFrames * 2);
    for (auto _ : state) {
        mixer.mix(out.data(), kFrames, 2);
        benchmark::DoNotOptimize(out.data());
    }
    // How much of the audio thread's time the mixing takes.
    state.counters["share of its 23 ms"] = benchmark::Counter(static_cast<double>(kFrames) / kRate,
                                                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MixLevelSounds)->Unit(benchmark::kMicrosecond);

} // namespace

