// The driver's object reads on the gameplay scene (about 26,000 objects): `get #ID` and
// `get CLASS.FIELD` find their object through the world's table, whatever the scene's size.
#include "GamePlayEngine.h"

#include "driver/Driver.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void readEachTime(benchmark::State& state, const std::string& line) {
    GamePlayEngine game("qb-bench-driver");
    qb::Driver driver(*game.engine);
    driver.answer("load GamePlay");
    driver.answer("frames 2");
    const std::string command = line.ends_with("#") ? line + std::to_string(game.engine->world().roots().back().serial) : line;
    for (auto _ : state) benchmark::DoNotOptimize(driver.answer(command));
    state.counters["objects"] = static_cast<double>(game.engine->world().count());
}

void BM_DriverGetById(benchmark::State& state) { readEachTime(state, "get #"); }
void BM_DriverGetClassField(benchmark::State& state) { readEachTime(state, "get GameManager.MainCamera"); }
void BM_DriverFieldValue(benchmark::State& state) { readEachTime(state, "field GameManager.levelNumber"); }

BENCHMARK(BM_DriverGetById)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DriverGetClassField)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DriverFieldValue)->Unit(benchmark::kMicrosecond);

} // namespace
