// Which objects take part in physics: found when objects come, dropped when they are gone.
#include "engine/physics/PhysicsState.h"

namespace qb {
namespace {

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

} // namespace

void PhysicsWorld::State::refresh() {
    switch (watch.look(world)) {
    case SceneWatch::Change::None: return;
    case SceneWatch::Change::Fewer: pruneDead(); return;
    case SceneWatch::Change::More:
        pruneDead();
        for (ObjectId root : world.roots()) scan(root, kNone);
        return;
    }
}

void PhysicsWorld::State::scan(ObjectId id, std::uint32_t body) {
    const ObjectRecord& record = world.get(id);
    const bool fresh = !registered.contains(id.serial);
    if (fresh) {
        for (const auto& component : record.components) {
            if (auto* rigidBody = dynamic_cast<RigidBody*>(component.get())) {
                const std::uint32_t index = allocate(bodies, freeBodies);
                bodies[index].object = id;
                bodies[index].rigidBody = rigidBody;
                bodyOf[id.serial] = index;
                registered.insert(id.serial);
            }
        }
    }
    if (auto found = bodyOf.find(id.serial); found != bodyOf.end()) body = found->second;
    if (fresh) {
        for (const auto& component : record.components) {
            auto* collider = dynamic_cast<Collider*>(component.get());
            if (!collider) continue;
            const std::uint32_t index = allocate(colliders, freeColliders);
            ColliderEntry& entry = colliders[index];
            entry.object = id;
            entry.collider = collider;
            entry.key = nextKey++;
            entry.body = body;
            registered.insert(id.serial);
            if (body != kNone) {
                bodies[body].colliders.push_back(index);
                continue;
            }
            // Indexed where it lies now, even while inactive, so a body coming near finds it.
            entry.proxy = stillIndex.CreateProxy(placeStill(entry, world),
                                                 reinterpret_cast<void*>(static_cast<std::uintptr_t>(index)));
        }
    }
    for (ObjectId child : record.children) {
        if (world.alive(child)) scan(child, body);
    }
}

void PhysicsWorld::State::pruneDead() {
    for (std::uint32_t i = 0; i < bodies.size(); ++i) {
        if (!bodies[i].free && !world.alive(bodies[i].object)) removeBody(i);
    }
    for (std::uint32_t i = 0; i < colliders.size(); ++i) {
        if (!colliders[i].free && !world.alive(colliders[i].object)) removeCollider(i);
    }
}

void PhysicsWorld::State::removeCollider(std::uint32_t index) {
    ColliderEntry& entry = colliders[index];
    takeOutShape(entry);
    if (entry.proxy >= 0) stillIndex.DestroyProxy(entry.proxy);
    if (entry.body != kNone && !bodies[entry.body].free) std::erase(bodies[entry.body].colliders, index);
    registered.erase(entry.object.serial);
    entry = ColliderEntry{};
    entry.free = true;
    freeColliders.push_back(index);
}

void PhysicsWorld::State::removeBody(std::uint32_t index) {
    BodyEntry& entry = bodies[index];
    dropBody(entry);
    // Its colliders die with it: they are its object's or its descendants'.
    for (std::uint32_t collider : entry.colliders) {
        colliders[collider].body = kNone;
        if (!colliders[collider].free) removeCollider(collider);
    }
    bodyOf.erase(entry.object.serial);
    registered.erase(entry.object.serial);
    entry = BodyEntry{};
    entry.free = true;
    freeBodies.push_back(index);
}

} // namespace qb
