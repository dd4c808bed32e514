// Objects into the world before a step: moving bodies every step, still shapes near them.
#include "engine/physics/PhysicsState.h"

#include "platform/Log.h"

#include <algorithm>
#include <cmath>

namespace qb {
namespace {

constexpr float kFriction = 0.2f;        // low, so a tractor slides along a fence it grazes
constexpr float kSolidDensity = 1;       // the body's mass is set as a whole afterwards
constexpr float kLargestMass = 1e6f;
constexpr float kGroundDrag = 2;
// How far beyond a moving body still shapes are brought up to date: more than it can move in a
// step, with room for the fattened boxes.
constexpr float kNearMargin = 2;
// The slow sweep looks at every still collider within this many steps.
constexpr std::uint32_t kSweepSteps = 50;
constexpr std::uint32_t kSweepLeast = 8;

b2AABB worldBox(const GroundPose& pose, const GroundShape& shape) {
    const b2Rot rot(pose.angle);
    const b2Vec2 center = pose.position + b2Mul(rot, shape.center);
    b2Vec2 reach(shape.radius, shape.radius);
    if (shape.kind == GroundShape::Kind::Box) {
        const b2Rot turn(pose.angle + shape.angle);
        reach = {std::fabs(turn.c) * shape.halfExtents.x + std::fabs(turn.s) * shape.halfExtents.y,
                 std::fabs(turn.s) * shape.halfExtents.x + std::fabs(turn.c) * shape.halfExtents.y};
    }
    return {center - reach, center + reach};
}

struct Placement {
    GroundPose pose;
    GroundShape shape;
};

std::optional<Placement> placeStillShape(const World& world, const ColliderEntry& entry, std::string& problem) {
    auto pose = groundPose(world, entry.object);
    if (!pose) {
        problem = "it lies too far out or not at a number";
        return std::nullopt;
    }
    auto shape = groundShape(world, entry.object, *entry.collider, *pose, problem);
    if (!shape) return std::nullopt;
    return Placement{*pose, *shape};
}

// Collects the still colliders whose index boxes overlap a query box.
struct NearbyQuery {
    const b2DynamicTree& tree;
    std::vector<std::uint32_t>& found;
    bool QueryCallback(std::int32_t proxy) {
        found.push_back(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(tree.GetUserData(proxy))));
        return true;
    }
};

} // namespace

void PhysicsWorld::State::prepare() {
    ++stepNumber;
    refresh();
    for (std::uint32_t i = 0; i < bodies.size(); ++i) {
        if (!bodies[i].free) syncBody(i);
    }
    syncNearBodies();
    sweepStill();
}

bool PhysicsWorld::State::wanted(ObjectId id) const {
    const ObjectRecord* record = const_cast<World&>(world).tryGet(id);
    return record && !record->destroyPending && world.activeInHierarchy(id);
}

void PhysicsWorld::State::complain(bool& once, ObjectId id, const std::string& problem) {
    if (once) return;
    once = true;
    Log::error("Physics: '{0}' takes no part in contacts: {1}", world.get(id).name, problem);
}

void PhysicsWorld::State::syncBody(std::uint32_t index) {
    BodyEntry& entry = bodies[index];
    if (!world.alive(entry.object)) {
        removeBody(index);
        return;
    }
    std::optional<GroundPose> pose;
    if (wanted(entry.object)) {
        pose = groundPose(world, entry.object);
        if (!pose) complain(entry.complained, entry.object, "it lies too far out or not at a number");
    }
    if (!pose) {
        dropBody(entry);
        return;
    }
    entry.complained = false;
    if (!entry.body) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = pose->position;
        def.angle = pose->angle;
        def.allowSleep = false;   // a sleeping body would miss shapes that appear around it
        def.userData.pointer = index;
        entry.body = box2d.CreateBody(&def);
        entry.written = *pose;
        entry.massApplied = 0;
    } else if (!sameWithin(*pose, entry.written)) {
        // Moved by hand (a start marker, the driver): it goes there and stands.
        entry.body->SetTransform(pose->position, pose->angle);
        entry.body->SetLinearVelocity(b2Vec2(0, 0));
        entry.body->SetAngularVelocity(0);
        entry.written = *pose;
    }
    if (entry.rigidBody->isKinematic) {
        entry.body->SetLinearVelocity(b2Vec2(0, 0));
        entry.body->SetAngularVelocity(0);
    }
    // What nothing drives rolls to a stop; setMotion lifts this for the step.
    entry.body->SetLinearDamping(kGroundDrag);
    entry.body->SetAngularDamping(kGroundDrag);
    syncBodyShapes(entry);
    applyMass(entry);
}

void PhysicsWorld::State::syncBodyShapes(BodyEntry& entry) {
    const GroundPose frame{entry.body->GetPosition(), entry.body->GetAngle()};
    for (std::uint32_t index : entry.colliders) {
        ColliderEntry& collider = colliders[index];
        std::optional<GroundShape> shape;
        if (world.alive(collider.object) && collider.collider->enabled && wanted(collider.object)) {
            std::string problem;
            shape = groundShape(world, collider.object, *collider.collider, frame, problem);
            if (!shape) complain(collider.complained, collider.object, problem);
        }
        if (!shape) {
            takeOutShape(collider);
            continue;
        }
        if (collider.fixture && sameWithin(*shape, collider.shape)) continue;
        if (collider.fixture) {
            // Re-made, not ended: the contact goes on under the same pair.
            entry.body->DestroyFixture(collider.fixture);
            collider.fixture = nullptr;
        }
        makeFixture(collider, entry.body, *shape);
        entry.massApplied = 0;
    }
}

void PhysicsWorld::State::applyMass(BodyEntry& entry) {
    float mass = entry.massOverride > 0 ? entry.massOverride : entry.rigidBody->mass;
    mass = std::isfinite(mass) && mass > 0 ? std::min(mass, kLargestMass) : 1.0f;
    if (mass == entry.massApplied) return;
    entry.body->ResetMassData();
    b2MassData data;
    entry.body->GetMassData(&data);
    // The shapes give the spread; the rigid body gives the weight.
    const float ratio = data.mass > 0 ? mass / data.mass : 0;
    data.I *= ratio;
    data.mass = mass;
    entry.body->SetMassData(&data);
    entry.massApplied = mass;
}

void PhysicsWorld::State::makeFixture(ColliderEntry& entry, b2Body* on, const GroundShape& shape) {
    b2PolygonShape box;
    b2CircleShape circle;
    b2FixtureDef def;
    if (shape.kind == GroundShape::Kind::Box) {
        box.SetAsBox(shape.halfExtents.x, shape.halfExtents.y, shape.center, shape.angle);
        def.shape = &box;
    } else {
        circle.m_p = shape.center;
        circle.m_radius = shape.radius;
        def.shape = &circle;
    }
    def.isSensor = entry.collider->isTrigger;
    def.density = def.isSensor || on->GetType() != b2_dynamicBody ? 0 : kSolidDensity;
    def.friction = kFriction;
    def.userData.pointer = static_cast<std::uintptr_t>(&entry - colliders.data());
    entry.fixture = on->CreateFixture(&def);
    entry.shape = shape;
}

void PhysicsWorld::State::takeOutShape(ColliderEntry& entry) {
    if (!entry.fixture) return;
    forgetContacts(static_cast<std::uint32_t>(&entry - colliders.data()));
    if (entry.stillBody) {
        box2d.DestroyBody(entry.stillBody);
        entry.stillBody = nullptr;
        --stillShapes;
    } else if (entry.body != kNone && bodies[entry.body].body) {
        bodies[entry.body].body->DestroyFixture(entry.fixture);
        bodies[entry.body].massApplied = 0;
    }
    entry.fixture = nullptr;
}

void PhysicsWorld::State::dropBody(BodyEntry& entry) {
    if (!entry.body) return;
    for (std::uint32_t index : entry.colliders) {
        if (!colliders[index].fixture) continue;
        forgetContacts(index);
        colliders[index].fixture = nullptr;
    }
    box2d.DestroyBody(entry.body);
    entry.body = nullptr;
}

b2AABB placeStill(ColliderEntry& entry, const World& world) {
    std::string problem;
    if (auto placed = placeStillShape(world, entry, problem)) {
        entry.pose = placed->pose;
        entry.shape = placed->shape;
    }
    return worldBox(entry.pose, entry.shape);
}

void PhysicsWorld::State::syncStill(std::uint32_t index) {
    ColliderEntry& entry = colliders[index];
    if (entry.free || entry.body != kNone || entry.lookedAt == stepNumber) return;
    entry.lookedAt = stepNumber;
    if (!world.alive(entry.object)) {
        removeCollider(index);
        return;
    }
    const bool take = entry.collider->enabled && wanted(entry.object);
    // Where a shape that takes no part lies does not matter yet: it is read when it is shown
    // (the levels not played lie on top of the one that is).
    if (!take && !entry.fixture) return;
    std::string problem;
    auto placed = placeStillShape(world, entry, problem);
    if (take && !placed) complain(entry.complained, entry.object, problem);
    if (placed && (!sameWithin(placed->pose, entry.pose) || !sameWithin(placed->shape, entry.shape))) {
        const b2AABB was = worldBox(entry.pose, entry.shape);
        const b2AABB now = worldBox(placed->pose, placed->shape);
        stillIndex.MoveProxy(entry.proxy, now, now.GetCenter() - was.GetCenter());
        if (entry.fixture) {
            if (!sameWithin(placed->shape, entry.shape)) {
                entry.stillBody->DestroyFixture(entry.fixture);
                makeFixture(entry, entry.stillBody, placed->shape);
            }
            entry.stillBody->SetTransform(placed->pose.position, placed->pose.angle);
        }
        entry.pose = placed->pose;
        entry.shape = placed->shape;
    }
    if (!take || !placed) {
        takeOutShape(entry);
        return;
    }
    if (entry.fixture) return;
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = entry.pose.position;
    def.angle = entry.pose.angle;
    entry.stillBody = box2d.CreateBody(&def);
    ++stillShapes;
    makeFixture(entry, entry.stillBody, entry.shape);
}

void PhysicsWorld::State::syncNearBodies() {
    std::vector<std::uint32_t> found;
    NearbyQuery query{stillIndex, found};
    for (const BodyEntry& entry : bodies) {
        if (entry.free || !entry.body || !entry.body->GetFixtureList()) continue;
        b2AABB reach = entry.body->GetFixtureList()->GetAABB(0);
        for (const b2Fixture* f = entry.body->GetFixtureList(); f; f = f->GetNext()) reach.Combine(f->GetAABB(0));
        const float travel = entry.body->GetLinearVelocity().Length() * 0.1f;
        const b2Vec2 margin(kNearMargin + travel, kNearMargin + travel);
        stillIndex.Query(&query, b2AABB{reach.lowerBound - margin, reach.upperBound + margin});
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    for (std::uint32_t index : found) syncStill(index);
}

void PhysicsWorld::State::sweepStill() {
    if (colliders.empty()) return;
    const auto size = static_cast<std::uint32_t>(colliders.size());
    const std::uint32_t share = std::max(kSweepLeast, size / kSweepSteps + 1);
    for (std::uint32_t n = 0; n < share && n < size; ++n) {
        sweepCursor = (sweepCursor + 1) % size;
        syncStill(sweepCursor);
    }
}

} // namespace qb
