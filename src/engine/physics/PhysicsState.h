#pragma once
// The inside of PhysicsWorld, shared by its files: the index of the colliders and bodies that
// take part, the Box2D world they are mirrored into, and the contacts of the last step.
#include "engine/physics/GroundShape.h"
#include "engine/physics/PhysicsWorld.h"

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
    Collider* collider = nullptr;   // owned by the object; the entry goes before it does
    std::uint64_t key = 0;          // scene order: pairs and events are sorted by it
    std::uint32_t body = kNone;     // the moving body it belongs to; kNone: a still shape
    b2Fixture* fixture = nullptr;
    GroundShape shape;              // the shape the fixture was made from, in its body's frame
    bool stale = false;             // still shapes: queued to be brought up to date
    bool complained = false;        // an unusable shape is logged once
    bool free = false;
};

struct BodyEntry {
    ObjectId object;
    RigidBody* rigidBody = nullptr;
    std::uint64_t key = 0;          // scene order
    b2Body* body = nullptr;
    GroundPose written;             // the pose its object had when last read or written
    std::vector<std::uint32_t> colliders;
    float massOverride = 0;
    float massApplied = 0;
    bool complained = false;
    bool free = false;
};

// A touching pair of colliders, at least one of them a trigger volume; `a` first in scene order.
struct Contact {
    std::uint64_t keyA = 0, keyB = 0;
    std::uint32_t a = kNone, b = kNone;
    auto operator<=>(const Contact& o) const { return std::tie(keyA, keyB) <=> std::tie(o.keyA, o.keyB); }
    bool operator==(const Contact& o) const { return keyA == o.keyA && keyB == o.keyB; }
};

// Told by the world of every change that matters, it keeps exactly the colliders that take
// part (alive, active in the hierarchy, not being destroyed) in its index; those of levels not
// played are not in it at all.
struct PhysicsWorld::State : WorldListener {
    explicit State(Engine& engine) : engine(engine) {}

    Engine& engine;
    World& world = engine.world();
    b2World box2d{b2Vec2(0, 0)};
    // Every still shape is a fixture of this one static body at the origin, placed in world
    // coordinates: Box2D walks its bodies on every step, never a static body's fixtures.
    b2Body* ground = nullptr;

    std::vector<ColliderEntry> colliders;
    std::vector<std::uint32_t> freeColliders;
    std::vector<BodyEntry> bodies;
    std::vector<std::uint32_t> freeBodies;
    std::unordered_map<const Collider*, std::uint32_t> entryOf;
    std::unordered_map<std::uint64_t, std::uint32_t> bodyOf;   // object serial -> body
    std::vector<ObjectId> bodiesInOrder;     // scene order, made again after a body comes or goes
    bool bodiesInOrderStale = false;
    std::uint64_t bodiesVersion = 0;
    std::vector<std::uint32_t> staleStill;   // still shapes to bring up to date before a step
    std::vector<ObjectId> moved;             // objects whose pose was set since the last step,
    std::unordered_set<std::uint64_t> movedSerials;   // each once, however often it was set
    std::size_t stillShapes = 0;
    bool writingPoses = false;               // the step's own writes are no news
    std::vector<Contact> touching;  // as of the last step, minus what has been taken out since

    // What the world tells (PhysicsRegistry.cpp).
    void attached(ObjectId id, Component& component) override;
    void removing(ObjectId id, Component& component) override;
    void hierarchyChanged(ObjectId root) override;
    void poseSet(ObjectId root) override;
    void switched(ObjectId id, Component& component) override;

    // The index (PhysicsRegistry.cpp).
    void review(ObjectId root);
    void reviewBelow(ObjectId id, std::uint32_t body, bool leaving, bool top);
    void addCollider(ObjectId id, Collider& collider, std::uint64_t key, std::uint32_t body);
    void addBody(ObjectId id, RigidBody& rigidBody);
    void removeCollider(std::uint32_t index);
    void removeBody(std::uint32_t index);
    void bodiesChanged();
    void markStale(std::uint32_t index);
    void markMoved();

    // Objects into the world (PhysicsSync.cpp).
    void prepare();
    void syncBody(std::uint32_t index);
    void syncBodyShapes(BodyEntry& entry);
    void syncStill(std::uint32_t index);
    void takeOutShape(ColliderEntry& entry);
    void dropBody(BodyEntry& entry);
    void applyMass(BodyEntry& entry);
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
