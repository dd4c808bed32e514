// The driver's object reads on the gameplay scene (about 26,000 objects): `get #ID` and
// `get CLASS.FIELD` find their object through the world's table, whatever the scene's size.
#include "driver/Driver.h"
#include "engine/Engine.h"
#include "game/GameClasses.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

struct GamePlayDriver {
    qb::ClassRegistry classes;
    std::unique_ptr<qb::Engine> engine;
    std::unique_ptr<qb::Driver> driver;

    GamePlayDriver() {
        registerGameClasses(classes);
        auto dir = std::filesystem::temp_directory_path() / "qb-bench-driver";
        std::filesystem::remove_all(dir);
        qb::EngineOptions options;
        options.dataDir = QB_SOURCE_DATA_DIR;
        options.userDir = dir;
        options.echoLog = false;
        engine = std::make_unique<qb::Engine>(classes, options);
        driver = std::make_unique<qb::Driver>(*engine);
        driver->answer("load GamePlay");
        driver->answer("frames 2");
    }
};

void readEachTime(benchmark::State& state, const std::string& line) {
    GamePlayDriver session;
    const std::string reference = line.ends_with("#") ? line + std::to_string(session.engine->world().roots().back().serial) : line;
    for (auto _ : state) benchmark::DoNotOptimize(session.driver->answer(reference));
    state.counters["objects"] = static_cast<double>(session.engine->world().count());
}

void BM_DriverGetById(benchmark::State& state) { readEachTime(state, "get #"); }
void BM_DriverGetClassField(benchmark::State& state) { readEachTime(state, "get GameManager.MainCamera"); }
void BM_DriverFieldValue(benchmark::State& state) { readEachTime(state, "field GameManager.levelNumber"); }

BENCHMARK(BM_DriverGetById)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DriverGetClassField)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DriverFieldValue)->Unit(benchmark::kMicrosecond);

} // namespace
