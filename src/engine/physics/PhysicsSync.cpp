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
const GroundPose kWorldFrame{};

// A still shape in world coordinates, the frame of the ground body.
std::optional<GroundShape> placeStillShape(const World& world, const ColliderEntry& entry, std::string& problem) {
    // The owner's own pose is tested as well as the collider's centre, which an offset could bring
    // back within range.
    if (!groundPose(world, entry.object)) {
        problem = "it lies too far out or not at a number";
        return std::nullopt;
    }
    return groundShape(world, entry.object, *entry.collider, kWorldFrame, problem);
}

} // namespace

// The order matters: markMoved fills staleStill, so it has to run before that queue is emptied, or
// shapes moved since the last step would be placed one step late. Bodies need no queue, as each is
// compared with its object here.
void PhysicsWorld::State::prepare() {
    for (std::uint32_t i = 0; i < bodies.size(); ++i) {
        if (!bodies[i].free) syncBody(i);
    }
    markMoved();
    std::vector<std::uint32_t> stale;
    stale.swap(staleStill);
    // The queue was swapped out first, so this loop walks a list that no new mark can grow.
    for (std::uint32_t index : stale) syncStill(index);
}

void PhysicsWorld::State::complain(bool& once, ObjectId id, const std::string& problem) {
    // The caller owns the flag. syncBody clears a body's once its pose is usable again, so a later
    // failure is logged anew.
    if (once) return;
    once = true;
    Log::error("Physics: '{0}' takes no part in contacts: {1}", world.get(id).name, problem);
}

void PhysicsWorld::State::syncBody(std::uint32_t index) {
    BodyEntry& entry = bodies[index];
    std::optional<GroundPose> pose = groundPose(world, entry.object);
    if (!pose) {
        complain(entry.complained, entry.object, "it lies too far out or not at a number");
        // Only the Box2D body goes. The entry stays in the index, and a later prepare makes the
        // body again once the pose is usable.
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
        // Later prepares compare the object's pose with this one, not with Box2D's, to tell a move
        // made by hand from the body's own motion.
        entry.written = *pose;
        entry.massApplied = 0;
    } else if (!sameWithin(*pose, entry.written)) {
        // Moved by hand (a start marker, the driver): it goes there and stands.
        entry.body->SetTransform(pose->position, pose->angle);
        entry.body->SetLinearVelocity(b2Vec2(0, 0));
        entry.body->SetAngularVelocity(0);
        entry.written = *pose;
    }
    // Such a body is still a dynamic one to Box2D; it is held by zeroing its speeds at every
    // prepare.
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
    // Taken from Box2D rather than from the object, as the two may differ by up to the tolerance
    // and fixtures hang on the former.
    const GroundPose frame{entry.body->GetPosition(), entry.body->GetAngle()};
    for (std::uint32_t index : entry.colliders) {
        ColliderEntry& collider = colliders[index];
        std::optional<GroundShape> shape;
        // A collider switched off leaves `shape` empty without a complaint and loses its fixture
        // below.
        if (collider.collider->enabled()) {
            std::string problem;
            shape = groundShape(world, collider.object, *collider.collider, frame, problem);
            if (!shape) complain(collider.complained, collider.object, problem);
        }
        if (!shape) {
            takeOutShape(collider);
            continue;
        }
        // The usual way out: a collider that moves rigidly with its body keeps the same shape in
        // the body's frame.
        if (collider.fixture && sameWithin(*shape, collider.shape)) continue;
        if (collider.fixture) {
            // Re-made, not ended: the contact goes on under the same pair.
            entry.body->DestroyFixture(collider.fixture);
            collider.fixture = nullptr;
        }
        makeFixture(collider, entry.body, *shape);
        // Box2D works out the mass from the shapes again when fixtures change, so applyMass must
        // set it anew. Zero never equals a mass it would apply.
        entry.massApplied = 0;
    }
}

void PhysicsWorld::State::applyMass(BodyEntry& entry) {
    float mass = entry.massOverride > 0 ? entry.massOverride : entry.rigidBody->mass;
    // Zero, negative and non-finite masses become 1, and large ones are capped.
    mass = std::isfinite(mass) && mass > 0 ? std::min(mass, kLargestMass) : 1.0f;
    if (mass == entry.massApplied) return;
    // Goes back to the mass the densities give, so that the ratio is not taken from an earlier
    // scaling. A 2 by 4 metre box weighs 8; for a mass of 400 the ratio is 50 and the inertia
    // grows fifty-fold.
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
    // Triggers get no density, so they add nothing to the body's inertia or centre of mass.
    def.density = def.isSensor || on->GetType() != b2_dynamicBody ? 0 : kSolidDensity;
    def.friction = kFriction;
    // The index is worked out from the address, so `entry` must be an element of `colliders`. The
    // contact code reads it back to find the entry.
    def.userData.pointer = static_cast<std::uintptr_t>(&entry - colliders.data());
    entry.fixture = on->CreateFixture(&def);
    entry.shape = shape;
}

void PhysicsWorld::State::takeOutShape(ColliderEntry& entry) {
    if (!entry.fixture) return;
    // With its pairs forgotten, report sends no Leave for a shape taken out.
    forgetContacts(static_cast<std::uint32_t>(&entry - colliders.data()));
    if (entry.body == kNone) {
        ground->DestroyFixture(entry.fixture);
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
        // DestroyBody frees the fixtures as well, so the pointers are cleared and the contacts
        // forgotten beforehand.
        forgetContacts(index);
        colliders[index].fixture = nullptr;
    }
    box2d.DestroyBody(entry.body);
    entry.body = nullptr;
}

void PhysicsWorld::State::syncStill(std::uint32_t index) {
    ColliderEntry& entry = colliders[index];
    // The slot may have been freed since it was queued, or already handled under an earlier entry
    // in the queue.
    if (entry.free || !entry.stale) return;
    entry.stale = false;
    std::string problem;
    std::optional<GroundShape> placed;
    if (entry.collider->enabled()) {
        placed = placeStillShape(world, entry, problem);
        if (!placed) complain(entry.complained, entry.object, problem);
    }
    if (!placed) {
        takeOutShape(entry);
        return;
    }
    if (entry.fixture && sameWithin(*placed, entry.shape)) return;
    if (entry.fixture) {
        // Re-made, not ended: the contact goes on under the same pair.
        ground->DestroyFixture(entry.fixture);
    } else {
        // Counts only a shape that had no fixture before; one that is re-made is counted already.
        ++stillShapes;
    }
    makeFixture(entry, ground, *placed);
}

} // namespace qb
