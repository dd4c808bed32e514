/*
 * Runs the ground-plane simulation in Box2D and carries poses between it and the scene. A step has
 * a fixed order: prepare, the mover's beforeStep, advance, report, the mover's afterStep. The
 * shared State holds the body entries, and the queries and setters find theirs through bodyOf,
 * which maps an object's serial to an index in bodies. Setters act on the coming step, so the
 * mover calls them from beforeStep.
 */
#include "engine/physics/PhysicsState.h"

#include "platform/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace qb {
namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

} // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), state_(std::make_unique<State>(engine)) {
    // A sleeping body drops out of Box2D's contact updates; with sleep off, resting bodies keep
    // theirs going every step.
    state_->box2d.SetAllowSleeping(false);
    const b2BodyDef ground;
    state_->ground = state_->box2d.CreateBody(&ground);
    World& world = engine_.world();
    world.addListener(state_.get());
    // The listener hears only of changes from here on, so what the scene already holds is reviewed
    // once.
    for (ObjectId root : world.roots()) state_->review(root);
    engine_.setPhysics(this);
}

PhysicsWorld::~PhysicsWorld() {
    // engine_ is used only if it is still the running engine; otherwise there is nothing to detach
    // from.
    if (!Engine::running() || &Engine::current() != &engine_) return;
    engine_.setPhysics(nullptr);
    engine_.world().removeListener(state_.get());
}

void PhysicsWorld::step(double seconds) {
    state_->prepare();
    // setMotion ignores an entry that has no Box2D body yet, so the mover's turn comes after
    // prepare.
    if (mover_) engine_.guarded("vehicle package", [&] { mover_->beforeStep(seconds); });
    state_->advance(seconds);
    state_->report();
    if (mover_) engine_.guarded("vehicle package", [&] { mover_->afterStep(seconds); });
}

void PhysicsWorld::State::advance(double seconds) {
    box2d.Step(static_cast<float>(seconds), kVelocityIterations, kPositionIterations);
    // Raised just around the pose writes below, which are the step's own and not moves from
    // outside.
    writingPoses = true;
    for (BodyEntry& entry : bodies) {
        if (entry.free || !entry.body) continue;
        if (entry.rigidBody->isKinematic) {
            // Pushed by another body: it goes straight back.
            if (!sameWithin(GroundPose{entry.body->GetPosition(), entry.body->GetAngle()}, entry.written)) {
                entry.body->SetTransform(entry.written.position, entry.written.angle);
            }
            // Velocity picked up from a push would carry the body off again in the next step.
            entry.body->SetLinearVelocity(b2Vec2(0, 0));
            entry.body->SetAngularVelocity(0);
            continue;
        }
        const b2Vec2 at = entry.body->GetPosition();
        SceneObject object(entry.object);
        const Vec3 was = object.position();
        const Vec3 euler = object.eulerAngles();
        // The plane has no height or tilt, so those stay the object's own: a body at (3, 7) under
        // an object at height 0.5 gives (3, 0.5, 7).
        object.setPosition({at.x, was.y, at.y});
        object.setEulerAngles({euler.x, angleToYaw(entry.body->GetAngle()), euler.z});
        // Read back, so that a pose that only went through the object's own rounding does not
        // count as moved by hand.
        if (auto pose = groundPose(world, entry.object)) entry.written = *pose;
    }
    writingPoses = false;
}

const std::vector<ObjectId>& PhysicsWorld::bodies() const {
    if (!state_->bodiesInOrderStale) return state_->bodiesInOrder;
    std::vector<const BodyEntry*> taking;
    for (const BodyEntry& entry : state_->bodies) {
        if (!entry.free) taking.push_back(&entry);
    }
    // Pointers are sorted, not the entries, because bodyOf holds indexes into bodies.
    std::sort(taking.begin(), taking.end(), [](const BodyEntry* a, const BodyEntry* b) { return a->key < b->key; });
    state_->bodiesInOrder.clear();
    for (const BodyEntry* entry : taking) state_->bodiesInOrder.push_back(entry->object);
    state_->bodiesInOrderStale = false;
    return state_->bodiesInOrder;
}

std::uint64_t PhysicsWorld::bodiesVersion() const { return state_->bodiesVersion; }

std::optional<PhysicsWorld::BodyState> PhysicsWorld::body(ObjectId id) const {
    auto found = state_->bodyOf.find(id.serial);
    if (found == state_->bodyOf.end()) return std::nullopt;
    const BodyEntry& entry = state_->bodies[found->second];
    // The map is keyed by serial alone, so the whole id is compared as well.
    if (!entry.body || entry.object != id) return std::nullopt;
    const b2Vec2 at = entry.body->GetPosition();
    const b2Vec2 velocity = entry.body->GetLinearVelocity();
    return BodyState{{at.x, at.y}, angleToYaw(entry.body->GetAngle()), {velocity.x, velocity.y},
                     entry.rigidBody->isKinematic, entry.body->GetMass()};
}

void PhysicsWorld::setMotion(ObjectId id, Vec2 velocity, float yawRate) {
    auto found = state_->bodyOf.find(id.serial);
    if (found == state_->bodyOf.end()) return;
    const BodyEntry& entry = state_->bodies[found->second];
    if (!entry.body || entry.object != id || entry.rigidBody->isKinematic) return;
    if (!finite(velocity) || !std::isfinite(yawRate)) return;
    entry.body->SetLinearVelocity({velocity.x, velocity.y});
    // Box2D scales velocity by 1 / (1 + dt * damping) in a step; zero damping leaves the given
    // speed whole.
    entry.body->SetLinearDamping(0);
    entry.body->SetAngularDamping(0);
    // Box2D turns the other way round.
    entry.body->SetAngularVelocity(-yawRate * kDegToRad);
}

void PhysicsWorld::setMass(ObjectId id, float mass) {
    auto found = state_->bodyOf.find(id.serial);
    if (found == state_->bodyOf.end()) return;
    // Zero, negative and non-finite masses all become 0, meaning no override. The value is only
    // stored here; the Box2D body is not touched by this call.
    state_->bodies[found->second].massOverride = std::isfinite(mass) && mass > 0 ? mass : 0;
}

std::optional<GroundBounds> PhysicsWorld::bounds(ObjectId id) const {
    auto found = state_->bodyOf.find(id.serial);
    if (found == state_->bodyOf.end()) return std::nullopt;
    const b2Body* body = state_->bodies[found->second].body;
    if (!body || !body->GetFixtureList()) return std::nullopt;
    b2AABB box;
    // A fresh b2AABB has no set bounds, so the first shape's box is copied and only later ones are
    // combined.
    bool first = true;
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        b2AABB tight;
        f->GetShape()->ComputeAABB(&tight, body->GetTransform(), 0);
        if (first) {
            box = tight;
            first = false;
        } else {
            box.Combine(tight);
        }
    }
    return GroundBounds{{box.lowerBound.x, box.lowerBound.y}, {box.upperBound.x, box.upperBound.y}};
}

// Freed slots stay in colliders, so they are subtracted.
std::size_t PhysicsWorld::colliderCount() const { return state_->colliders.size() - state_->freeColliders.size(); }
std::size_t PhysicsWorld::stillShapeCount() const { return state_->stillShapes; }

} // namespace qb
