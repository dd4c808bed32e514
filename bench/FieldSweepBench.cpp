// A field level played to completion through the driver, as a player would: level 9's grass
// field (about 200 patches) worked lane by lane with `drive`, the tractor's pose read between
// stretches. Reports the real-time factor (game seconds per wall second) of the whole play, the
// time its physics steps took, and the same shapes driven along the same path in a bare Box2D
// world (BarePath.h).
#include "BarePath.h"
#include "GamePlayEngine.h"

#include "support/DriveAutopilot.h"

#include "driver/Driver.h"
#include "engine/Engine.h"
#include "engine/physics/GroundShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "platform/Physics.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point begin) { return std::chrono::duration<double>(Clock::now() - begin).count(); }

// Times the physics steps of the play and records where the tractor was after each.
class TimedPhysics : public qb::PhysicsSystem {
public:
    explicit TimedPhysics(qb::PhysicsWorld& inner) : inner_(inner) {}
    void step(double seconds) override {
        const auto begin = Clock::now();
        inner_.step(seconds);
        spent += since(begin);
        if (auto body = tractor.assigned() ? inner_.body(tractor) : std::nullopt) {
            path.emplace_back(b2Vec2(body->position.x, body->position.y), b2Rot(qb::yawToAngle(body->heading)));
        }
    }
    qb::ObjectId tractor;
    double spent = 0;
    std::vector<b2Transform> path;

private:
    qb::PhysicsWorld& inner_;
};

struct InProcessGame {
    qb::Driver& driver;
    nlohmann::json ok(const std::string& line) { return nlohmann::json::parse(driver.answer(line)); }
    std::string okLine(const std::string& line) { return driver.answer(line); }
};

BareShape bareShape(const qb::GroundShape& shape, bool sensor) {
    return {shape.kind == qb::GroundShape::Kind::Circle, shape.center, shape.halfExtents, shape.angle, shape.radius, sensor};
}

// The shapes that take part as the play begins: the tractor's in its frame, the rest where they lie.
void takeShapes(const qb::World& world, qb::ObjectId tractor, BarePlay& play) {
    const auto body = qb::groundPose(world, tractor);
    for (qb::ObjectId root : world.roots()) {
        world.walk(root, [&](qb::ObjectId id) {
            if (!world.activeInHierarchy(id)) return;
            for (const auto& component : world.get(id).components) {
                const auto* collider = dynamic_cast<const qb::Collider*>(component.get());
                if (!collider || !collider->enabled()) continue;
                std::string problem;
                if (world.root(id) == tractor) {
                    if (auto shape = qb::groundShape(world, id, *collider, *body, problem)) {
                        play.body.push_back(bareShape(*shape, collider->isTrigger));
                    }
                } else if (auto pose = qb::groundPose(world, id)) {
                    if (auto shape = qb::groundShape(world, id, *collider, *pose, problem)) {
                        play.still.push_back({pose->position, pose->angle, bareShape(*shape, collider->isTrigger)});
                    }
                }
            }
        });
    }
}

void BM_FieldLevelSweptThroughTheDriver(benchmark::State& state) {
    double game = 0, wall = 0, physics = 0, bare = 0;
    std::size_t patches = 0, stillShapes = 0;
    for (auto _ : state) {
        GamePlayEngine session("qb-bench-field-sweep");
        qb::Engine* engine = session.engine.get();
        qb::PhysicsWorld& world = *session.physics;
        TimedPhysics timed(world);
        engine->setPhysics(&timed);
        qb::Driver driver(*engine);
        InProcessGame connection{driver};
        DriveAutopilot<InProcessGame> pilot{connection};

        pilot.open(9);
        pilot.start();
        for (qb::ObjectId root : engine->world().roots()) {
            if (engine->world().get(root).name == "Tractor") timed.tractor = root;
        }
        BarePlay play;
        takeShapes(engine->world(), timed.tractor, play);
        patches = static_cast<std::size_t>(std::count_if(play.still.begin(), play.still.end(), [](const BareStill& s) { return s.shape.sensor; }));
        stillShapes = world.stillShapeCount();
        const double gameBegin = engine->now();
        const double physicsBegin = timed.spent;
        timed.path.clear();
        const auto begin = Clock::now();
        pilot.workGrassField();
        wall += since(begin);
        game += engine->now() - gameBegin;
        physics += timed.spent - physicsBegin;
        if (!pilot.held()) state.SkipWithError("the field was not completed");
        play.path = std::move(timed.path);
        bare += runBarePath(play).seconds;
        engine->setPhysics(&world);
    }
    state.counters["gameSeconds"] = game / static_cast<double>(state.iterations());
    state.counters["rtf"] = game / wall;
    state.counters["physicsShare"] = physics / wall;
    state.counters["physicsMs"] = 1e3 * physics / static_cast<double>(state.iterations());
    state.counters["bareBox2dMs"] = 1e3 * bare / static_cast<double>(state.iterations());
    state.counters["physicsOverBare"] = physics / bare;
    state.counters["stillTriggers"] = static_cast<double>(patches);
    state.counters["stillShapes"] = static_cast<double>(stillShapes);
}
BENCHMARK(BM_FieldLevelSweptThroughTheDriver)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
