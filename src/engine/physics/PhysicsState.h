#pragma once
// The inside of PhysicsWorld, shared by its files: the registry of colliders and bodies, the
// Box2D world they are mirrored into, and the contacts of the last step.
#include "engine/physics/GroundShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SceneWatch.h"

#include "platform/Physics.h"

#include <box2d/box2d.h>

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace qb {

inline constexpr std::uint32_t kNone = UINT32_MAX;

struct ColliderEntry {
    ObjectId object;
    Collider* collider = nullptr;   // owned by the object; read only while it lives
    std::uint64_t key = 0;          // registration order: pairs and events are sorted by it
    std::uint32_t body = kNone;     // the moving body it belongs to; kNone: a still shape
    b2Body* stillBody = nullptr;    // still shapes: their own static body
    b2Fixture* fixture = nullptr;
    GroundPose pose;                // still shapes: the pose the body was placed at
    GroundShape shape;              // the shape the fixture was made from
    std::int32_t proxy = -1;        // still shapes: in the index of where they lie
    std::uint32_t lookedAt = 0;     // the step it was last brought up to date
    bool complained = false;        // an unusable shape is logged once
    bool free = false;
};

struct BodyEntry {
    ObjectId object;
    RigidBody* rigidBody = nullptr;
    b2Body* body = nullptr;
    GroundPose written;             // the pose its object had when last read or written
    std::vector<std::uint32_t> colliders;
    float massOverride = 0;
    float massApplied = 0;
    bool complained = false;
    bool free = false;
};

// A touching pair of colliders, at least one of them a trigger volume; `a` registered first.
struct Contact {
    std::uint64_t keyA = 0, keyB = 0;
    std::uint32_t a = kNone, b = kNone;
    auto operator<=>(const Contact& o) const { return std::tie(keyA, keyB) <=> std::tie(o.keyA, o.keyB); }
    bool operator==(const Contact& o) const { return keyA == o.keyA && keyB == o.keyB; }
};

// Reads where a still collider lies now, keeps it as its last known place, and answers the
// world box around it.
b2AABB placeStill(ColliderEntry& entry, const World& world);

struct PhysicsWorld::State {
    explicit State(Engine& engine) : engine(engine) {}

    Engine& engine;
    World& world = engine.world();
    b2World box2d{b2Vec2(0, 0)};
    b2DynamicTree stillIndex;       // every still collider, where it was last seen

    std::vector<ColliderEntry> colliders;
    std::vector<std::uint32_t> freeColliders;
    std::vector<BodyEntry> bodies;
    std::vector<std::uint32_t> freeBodies;
    std::unordered_map<std::uint64_t, std::uint32_t> bodyOf;   // object serial -> body
    std::unordered_set<std::uint64_t> registered;              // object serials already read
    std::uint64_t nextKey = 1;
    std::size_t stillShapes = 0;

    SceneWatch watch;
    std::uint32_t stepNumber = 0;
    std::uint32_t sweepCursor = 0;
    std::vector<Contact> touching;  // as of the last step, minus what has been taken out since

    // Registry (PhysicsRegistry.cpp).
    void refresh();
    void scan(ObjectId id, std::uint32_t body);
    void pruneDead();
    void removeCollider(std::uint32_t index);
    void removeBody(std::uint32_t index);

    // Objects into the world (PhysicsSync.cpp).
    void prepare();
    void syncBody(std::uint32_t index);
    void syncBodyShapes(BodyEntry& entry);
    void syncStill(std::uint32_t index);
    void syncNearBodies();
    void sweepStill();
    void takeOutShape(ColliderEntry& entry);
    void dropBody(BodyEntry& entry);
    void applyMass(BodyEntry& entry);
    bool wanted(ObjectId id) const;
    void complain(bool& once, ObjectId id, const std::string& problem);

    // The world back into objects (PhysicsWorld.cpp).
    void advance(double seconds);

    // Trigger events (PhysicsContacts.cpp).
    void report();
    void forgetContacts(std::uint32_t collider);
    std::vector<Contact> touchingNow();

    void makeFixture(ColliderEntry& entry, b2Body* on, const GroundShape& shape);
};

} // namespace qb
