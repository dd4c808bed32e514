// The cost of one frame of a big scene: 15,000 objects, 300 of them active with behaviours; and
// of a frame that destroys many siblings at once.
#include "BenchEngine.h"

#include "engine/Engine.h"

#include "platform/Reflection.h"
#include "platform/SceneObject.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

class Spinner : public qb::Behaviour {
public:
    void onEveryFrame() override { sceneObject().rotate({0, 90 * 0.016f, 0}); }
    static void reflect(qb::ClassBuilder<Spinner>&) {}
};

struct BigScene {
    qb::ClassRegistry classes;
    std::unique_ptr<qb::Engine> engine;

    BigScene(int objects, int activeBehaviours, int inactiveBehaviours) {
        classes.add<Spinner>("Spinner");
        engine = startBenchEngine(classes, std::filesystem::temp_directory_path() / "qb-bench-frame", "qb-bench-frame");
        qb::World& world = engine->world();
        // Groups of a hundred (a parent and 99 children), as the gameplay scene lays out levels.
        qb::ObjectId group;
        for (int i = 0, made = 0; made < objects; ++i, ++made) {
            if (i % 99 == 0) {
                group = world.create("Group");
                ++made;
            }
            qb::ObjectId id = world.create("Patch", group);
            if (i < activeBehaviours) {
                engine->addBehaviour(id, "Spinner");
            } else if (i < activeBehaviours + inactiveBehaviours) {
                engine->addBehaviour(id, "Spinner");
                world.setActiveSelf(id, false);
            }
        }
        for (qb::ObjectId root : std::vector<qb::ObjectId>(world.roots())) engine->createBehaviours(root);
        engine->runFrame(1.0 / 60);
    }
};

void BM_FrameOfBigScene(benchmark::State& state) {
    BigScene scene(15000, 300, static_cast<int>(state.range(0)));
    for (auto _ : state) scene.engine->runFrame(1.0 / 60);
    state.counters["objects"] = static_cast<double>(scene.engine->world().count());
}
BENCHMARK(BM_FrameOfBigScene)->Arg(0)->Arg(3000)->Unit(benchmark::kMicrosecond);

// Every child of one parent destroyed in the same frame: the frame's destruction is linear in
// what goes.
void BM_DestroyManySiblingsInOneFrame(benchmark::State& state) {
    BigScene scene(0, 0, 0);
    qb::World& world = scene.engine->world();
    for (auto _ : state) {
        state.PauseTiming();
        const qb::ObjectId parent = world.create("Parent");
        for (std::int64_t i = 0; i < state.range(0); ++i) world.create("Sibling", parent);
        for (qb::ObjectId child : std::vector<qb::ObjectId>(world.get(parent).children)) qb::SceneObject(child).destroy();
        state.ResumeTiming();
        scene.engine->runFrame(1.0 / 60);
        state.PauseTiming();
        world.destroyNow(parent);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DestroyManySiblingsInOneFrame)->Arg(16384)->Arg(65536)->Unit(benchmark::kMillisecond);

} // namespace
