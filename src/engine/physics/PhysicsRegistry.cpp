// Which colliders and bodies take part, kept as the world tells of changes.
#include "engine/physics/PhysicsState.h"

#include <algorithm>

namespace qb {
namespace {

// Hands out an index, the last freed one first, with its entry reset to defaults. Indices stay
// good while the list grows, but references into it may not, so callers take theirs after this
// call.
template <class Entry>
std::uint32_t allocate(std::vector<Entry>& entries, std::vector<std::uint32_t>& free) {
    if (free.empty()) {
        entries.emplace_back();
        return static_cast<std::uint32_t>(entries.size() - 1);
    }
    std::uint32_t index = free.back();
    free.pop_back();
    entries[index] = Entry{};
    return index;
}

// Creation order of the object, then place among its components: the order a walk of the
// scene from its roots meets them in.
std::uint64_t sceneKey(ObjectId id, std::size_t component) {
    // The low six bits hold the place, capped at 63 so that it cannot spill into the serial:
    // serial 5, component 2 gives 5 * 64 + 2 = 322.
    return id.serial << 6 | std::min<std::uint64_t>(component, 63);
}

} // namespace

void PhysicsWorld::State::attached(ObjectId id, Component& component) {
    // The whole subtree is reviewed, since a new rigid body also takes over the colliders below
    // it.
    if (dynamic_cast<Collider*>(&component) || dynamic_cast<RigidBody*>(&component)) review(id);
}

void PhysicsWorld::State::removing(ObjectId id, Component& component) {
    if (auto* collider = dynamic_cast<Collider*>(&component)) {
        // A component that takes no part has no entry, hence the lookup. The entry must go now, as
        // it holds a bare pointer to the component.
        if (auto found = entryOf.find(collider); found != entryOf.end()) removeCollider(found->second);
    } else if (dynamic_cast<RigidBody*>(&component)) {
        if (auto found = bodyOf.find(id.serial); found != bodyOf.end()) removeBody(found->second);
    }
}

void PhysicsWorld::State::hierarchyChanged(ObjectId root) { review(root); }

void PhysicsWorld::State::poseSet(ObjectId root) {
    // What is not active in the hierarchy has nothing in the index, nor has anything below it.
    if (writingPoses || !world.get(root).activeInHierarchy) return;
    // Only the top of the moved subtree is queued; markMoved walks down from it before the next
    // step.
    if (movedSerials.insert(root.serial).second) moved.push_back(root);
}

void PhysicsWorld::State::switched(ObjectId, Component& component) {
    auto* collider = dynamic_cast<Collider*>(&component);
    if (!collider) return;
    // For a collider on a body markStale does nothing: syncBodyShapes reads its switch at every
    // prepare.
    if (auto found = entryOf.find(collider); found != entryOf.end()) markStale(found->second);
}

// Gathers what `root` inherits from above, the nearest body and whether an ancestor is being
// destroyed, then hands both to reviewBelow.
void PhysicsWorld::State::review(ObjectId root) {
    std::uint32_t body = kNone;
    bool leaving = false;
    for (ObjectId up = world.get(root).parent; up.assigned();) {
        const ObjectRecord& above = world.get(up);
        leaving = leaving || above.destroyPending;
        // The first body met on the way up wins, but the climb goes on to the root because a
        // pending destruction may sit higher.
        if (body == kNone) {
            if (auto found = bodyOf.find(up.serial); found != bodyOf.end()) body = found->second;
        }
        up = above.parent;
    }
    reviewBelow(root, body, leaving, true);
}

// Brings the index in line with `id` and what lies below it. Below the top, an object switched
// off itself was not taking part before the change either, so neither was anything under it.
void PhysicsWorld::State::reviewBelow(ObjectId id, std::uint32_t body, bool leaving, bool top) {
    const ObjectRecord& record = world.get(id);
    if (!top && !record.activeSelf) return;
    leaving = leaving || record.destroyPending;
    const bool takesPart = record.activeInHierarchy && !leaving;

    // An object's own body replaces the inherited one for its colliders and its descendants. A
    // second RigidBody on the same object is passed over.
    if (auto found = bodyOf.find(id.serial); found != bodyOf.end()) {
        if (takesPart) {
            body = found->second;
        } else {
            removeBody(found->second);
        }
    } else if (takesPart) {
        for (const auto& component : record.components) {
            if (auto* rigidBody = dynamic_cast<RigidBody*>(component.get())) {
                addBody(id, *rigidBody);
                body = bodyOf.at(id.serial);
                break;
            }
        }
    }

    for (std::size_t i = 0; i < record.components.size(); ++i) {
        auto* collider = dynamic_cast<Collider*>(record.components[i].get());
        if (!collider) continue;
        auto found = entryOf.find(collider);
        const bool known = found != entryOf.end();
        if (known && takesPart && colliders[found->second].body == body) {
            // The entry stands, but the object may have come under a new parent and so lie
            // elsewhere. Shapes on a body need no mark, being compared at every prepare.
            if (body == kNone) markStale(found->second);
            continue;
        }
        // Taken out, or moved over to another body under the same key.
        if (known) removeCollider(found->second);
        if (takesPart) addCollider(id, *collider, sceneKey(id, i), body);
    }

    for (ObjectId child : record.children) reviewBelow(child, body, leaving, false);
}

void PhysicsWorld::State::addBody(ObjectId id, RigidBody& rigidBody) {
    const std::uint32_t index = allocate(bodies, freeBodies);
    BodyEntry& entry = bodies[index];
    entry.object = id;
    entry.rigidBody = &rigidBody;
    // There is one body to an object, so the serial alone decides the order and the place can be
    // 0.
    entry.key = sceneKey(id, 0);
    bodyOf[id.serial] = index;
    bodiesChanged();
}

void PhysicsWorld::State::bodiesChanged() {
    bodiesInOrderStale = true;
    ++bodiesVersion;
}

void PhysicsWorld::State::addCollider(ObjectId id, Collider& collider, std::uint64_t key, std::uint32_t body) {
    const std::uint32_t index = allocate(colliders, freeColliders);
    ColliderEntry& entry = colliders[index];
    entry.object = id;
    entry.collider = &collider;
    entry.key = key;
    entry.body = body;
    entryOf[&collider] = index;
    // No fixture is made here. A body's collider gets its own in syncBodyShapes, a still one in
    // syncStill, both during the next prepare.
    if (body != kNone) {
        bodies[body].colliders.push_back(index);
    } else {
        markStale(index);
    }
}

void PhysicsWorld::State::markStale(std::uint32_t index) {
    ColliderEntry& entry = colliders[index];
    // The flag keeps an index from being queued twice while it waits.
    if (entry.stale || entry.body != kNone) return;
    entry.stale = true;
    staleStill.push_back(index);
}

void PhysicsWorld::State::markMoved() {
    std::vector<ObjectId> roots;
    roots.swap(moved);
    movedSerials.clear();
    auto mark = [this](auto& self, ObjectId id) -> void {
        const ObjectRecord& record = world.get(id);
        // Nothing below an inactive object is in the index, so the walk stops here.
        if (!record.activeInHierarchy) return;
        for (const auto& component : record.components) {
            auto* collider = dynamic_cast<Collider*>(component.get());
            if (!collider) continue;
            if (auto found = entryOf.find(collider); found != entryOf.end()) markStale(found->second);
        }
        for (ObjectId child : record.children) self(self, child);
    };
    for (ObjectId root : roots) {
        // An object may have been destroyed between the write of its pose and this step.
        if (world.alive(root)) mark(mark, root);
    }
}

void PhysicsWorld::State::removeCollider(std::uint32_t index) {
    ColliderEntry& entry = colliders[index];
    // Must come before the reset below: it needs the entry's fixture and body to know where to
    // take the shape from.
    takeOutShape(entry);
    if (entry.body != kNone && !bodies[entry.body].free) std::erase(bodies[entry.body].colliders, index);
    entryOf.erase(entry.collider);
    // This clears `stale` too, so an index still waiting in staleStill is passed over by
    // syncStill, or handled once if the slot has been given out again.
    entry = ColliderEntry{};
    entry.free = true;
    freeColliders.push_back(index);
}

void PhysicsWorld::State::removeBody(std::uint32_t index) {
    BodyEntry& entry = bodies[index];
    // Box2D destroys the fixtures along with the body, and dropBody clears the pointers to them,
    // so removeCollider finds no shape left to take out.
    dropBody(entry);
    // Its shapes go with it: they are its object's or its descendants', which take no part now.
    for (std::uint32_t collider : entry.colliders) {
        // Without this removeCollider would erase from the very list this loop is walking.
        colliders[collider].body = kNone;
        if (!colliders[collider].free) removeCollider(collider);
    }
    bodyOf.erase(entry.object.serial);
    bodiesChanged();
    entry = BodyEntry{};
    entry.free = true;
    freeBodies.push_back(index);
}

} // namespace qb

