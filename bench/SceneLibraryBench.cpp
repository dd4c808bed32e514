// Loading a field scene the size of the game's (a 100 x 200 grid of patches from a template,
// each with a model look, a trigger box and a behaviour whose fields point at other objects), and
// reading a model file far past the shape cap.
#include "engine/Engine.h"
#include "engine/SceneLibrary.h"
#include "engine/SceneValue.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class Patch : public qb::Behaviour {
public:
    int number = 0;
    qb::SceneObject tractor;
    qb::SceneObject next;
    static void reflect(qb::ClassBuilder<Patch>& c) {
        c.field("number", &Patch::number);
        c.field("tractor", &Patch::tractor);
        c.field("next", &Patch::next);
    }
};

class BenchData {
public:
    BenchData() : path_(fs::temp_directory_path() / ("qb-scene-bench-" + std::to_string(::getpid()))) {
        fs::create_directories(path_ / "scenes");
        fs::create_directories(path_ / "models");
        std::ofstream(path_ / "settings.json") << "{}";
        std::ofstream(path_ / "models/field.json")
            << R"({"models": {"soil": {"shapes": [{"kind": "box", "size": [1, 0.2, 1], "color": "#6b4a2b"},
                                                  {"kind": "plane", "size": [1, 1, 1], "offset": [0, 0.11, 0]}]}}})";
        std::ofstream(path_ / "scenes/Field.json") << R"({
          "scene": "Field",
          "templates": {"Patch": {"tag": "Patch", "components": {"look": {"model": "soil"}, "box": {"trigger": true}},
                                  "behaviours": [{"class": "Patch", "fields": {"number": "{n}", "tractor": "Tractor",
                                                                              "next": "Field/Patch {n}"}}]}},
          "objects": [
            {"name": "Tractor", "components": {"rigidbody": {"mass": 1200}}},
            {"name": "Field", "children": [{"grid": {"rows": 100, "cols": 200, "step": [1, 1], "name": "Patch {i}",
                                                     "template": {"use": "Patch"}}},
                                           {"name": "Patch 20000"}]}
          ]})";
    }
    ~BenchData() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    BenchData(const BenchData&) = delete;
    BenchData& operator=(const BenchData&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

void BM_LoadTwentyThousandPatches(benchmark::State& state) {
    BenchData data;
    qb::ClassRegistry classes;
    classes.add<Patch>("Patch");
    qb::EngineOptions options;
    options.dataDir = data.path();
    options.userDir = data.path();
    options.echoLog = false;
    qb::Engine engine(classes, options);
    for (auto _ : state) {
        auto roots = engine.scenes().instantiate(engine, "Field");
        state.PauseTiming();
        for (auto root : roots) engine.world().destroyNow(root);
        state.ResumeTiming();
    }
    state.counters["objects"] = 20003;
}
BENCHMARK(BM_LoadTwentyThousandPatches)->Unit(benchmark::kMillisecond);

// A model file far over the shape cap: reading it stays linear in its length, so the cap refuses
// it in a moment whatever its size.
void BM_ParseAModelFileOfManyShapes(benchmark::State& state) {
    std::string text = R"({"models": {"huge": {"shapes": [)";
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        text += std::string(i ? "," : "") + R"({"kind": "box", "size": [1, 1, 1], "offset": [0, 0, 0], "color": "#cc2200"})";
    }
    text += "]}}}";
    for (auto _ : state) benchmark::DoNotOptimize(qb::parseDataFile("models/huge.json", text));
    state.counters["shapes"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_ParseAModelFileOfManyShapes)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);

} // namespace
