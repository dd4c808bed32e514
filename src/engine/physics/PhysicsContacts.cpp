// Trigger events, read from the world after its step rather than from Box2D's callbacks: those
// also fire while shapes are being taken out, and nothing may change the world inside them.
#include "engine/physics/PhysicsState.h"

#include <algorithm>

namespace qb {
namespace {

std::uint32_t colliderOf(b2Fixture* fixture) { return static_cast<std::uint32_t>(fixture->GetUserData().pointer); }

} // namespace

std::vector<Contact> PhysicsWorld::State::touchingNow() {
    std::vector<Contact> now;
    for (b2Contact* contact = box2d.GetContactList(); contact; contact = contact->GetNext()) {
        // The list also holds pairs whose boxes only overlap.
        if (!contact->IsTouching() || !contact->IsEnabled()) continue;
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        if (!fa->IsSensor() && !fb->IsSensor()) continue;
        Contact pair{colliders[colliderOf(fa)].key, colliders[colliderOf(fb)].key, colliderOf(fa), colliderOf(fb)};
        if (pair.keyB < pair.keyA) {
            std::swap(pair.keyA, pair.keyB);
            std::swap(pair.a, pair.b);
        }
        now.push_back(pair);
    }
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());
    return now;
}

void PhysicsWorld::State::forgetContacts(std::uint32_t collider) {
    std::erase_if(touching, [collider](const Contact& c) { return c.a == collider || c.b == collider; });
}

void PhysicsWorld::State::report() {
    std::vector<Contact> now = touchingNow();
    std::vector<Contact> begun, ended;
    std::set_difference(now.begin(), now.end(), touching.begin(), touching.end(), std::back_inserter(begun));
    std::set_difference(touching.begin(), touching.end(), now.begin(), now.end(), std::back_inserter(ended));
    // Objects, not entries: a handler may destroy what a later event names.
    struct Event {
        TriggerKind kind;
        ObjectId a, b;
    };
    std::vector<Event> events;
    events.reserve(begun.size() + now.size() + ended.size());
    auto add = [&](TriggerKind kind, const std::vector<Contact>& pairs) {
        for (const Contact& c : pairs) events.push_back({kind, colliders[c.a].object, colliders[c.b].object});
    };
    add(TriggerKind::Enter, begun);
    add(TriggerKind::Stay, now);
    add(TriggerKind::Leave, ended);
    touching = std::move(now);
    for (const Event& event : events) {
        // Being destroyed counts as gone, though the object lives to the end of the frame.
        const ObjectRecord* a = world.tryGet(event.a);
        const ObjectRecord* b = world.tryGet(event.b);
        if (!a || !b || a->destroyPending || b->destroyPending) continue;
        engine.deliverTrigger(event.kind, event.a, event.b);
    }
}

} // namespace qb
