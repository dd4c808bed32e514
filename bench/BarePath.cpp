/*
 * Replays a recorded path in a fresh Box2D world and counts the sensor overlaps that begin along
 * it. The fixtures are built first, then each pose takes one step, after which the touching pairs
 * are compared with those of the step before. That comparison relies on both lists being sorted
 * and free of duplicates.
 */
#include "BarePath.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>
#include <utility>

namespace {

// The shapes can be locals because CreateFixture clones the one it is given.
void addFixture(b2Body* body, const BareShape& shape, float density) {
    b2PolygonShape box;
    b2CircleShape circle;
    b2FixtureDef def;
    if (shape.circle) {
        circle.m_p = shape.center;
        circle.m_radius = shape.radius;
        def.shape = &circle;
    } else {
        box.SetAsBox(shape.halfExtents.x, shape.halfExtents.y, shape.center, shape.angle);
        def.shape = &box;
    }
    def.isSensor = shape.sensor;
    def.density = shape.sensor ? 0 : density;
    body->CreateFixture(&def);
}

std::vector<std::pair<b2Fixture*, b2Fixture*>> touchingSensors(b2World& world) {
    std::vector<std::pair<b2Fixture*, b2Fixture*>> now;
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching() || !c->IsEnabled()) continue;
        b2Fixture* a = c->GetFixtureA();
        b2Fixture* b = c->GetFixtureB();
        if (!a->IsSensor() && !b->IsSensor()) continue;
        // One fixed order per pair, so the same two fixtures compare equal from step to step.
        if (b < a) std::swap(a, b);
        now.emplace_back(a, b);
    }
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());
    return now;
}

} // namespace

BareRun runBarePath(const BarePlay& play) {
    BareRun run;
    // The body starts at the path's first pose, so front() needs one.
    if (play.path.empty()) return run;
    const auto begin = std::chrono::steady_clock::now();
    b2World world(b2Vec2(0, 0));
    world.SetAllowSleeping(false);
    const b2BodyDef groundDef;
    b2Body* ground = world.CreateBody(&groundDef);
    for (const BareStill& still : play.still) {
        const b2Transform at(still.position, b2Rot(still.angle));
        BareShape placed = still.shape;
        placed.center = b2Mul(at, still.shape.center);
        placed.angle += still.angle;
        addFixture(ground, placed, 0);
    }
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = play.path.front().p;
    def.angle = play.path.front().q.GetAngle();
    b2Body* body = world.CreateBody(&def);
    for (const BareShape& shape : play.body) addFixture(body, shape, 1);

    std::vector<std::pair<b2Fixture*, b2Fixture*>> touching, begun;
    for (const b2Transform& next : play.path) {
        body->SetLinearVelocity((1 / play.step) * (next.p - body->GetPosition()));
        // The remainder turns the short way round: from 3.1 to -3.1 the difference -6.2 becomes
        // about 0.083.
        body->SetAngularVelocity(std::remainder(next.q.GetAngle() - body->GetAngle(), 2 * b2_pi) / play.step);
        world.Step(play.step, 8, 3);
        auto now = touchingSensors(world);
        begun.clear();
        // A pair that lasts counts once; one that parts and meets again counts again.
        std::set_difference(now.begin(), now.end(), touching.begin(), touching.end(), std::back_inserter(begun));
        run.touches += begun.size();
        touching = std::move(now);
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    return run;
}
