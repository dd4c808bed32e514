/*
 * Keeps the behaviours of active objects in a list sorted by attach order and visits them in that
 * order. As a listener of the world it adds and drops entries when components or the hierarchy
 * change. It is registered from construction to destruction, so the world has to outlive it.
 */
#include "engine/ActiveBehaviours.h"

#include "platform/Behaviour.h"

#include <algorithm>

namespace qb {

ActiveBehaviours::ActiveBehaviours(World& world) : world_(world) { world_.addListener(this); }

ActiveBehaviours::~ActiveBehaviours() { world_.removeListener(this); }

std::vector<ActiveBehaviours::Entry>::iterator ActiveBehaviours::place(std::uint64_t order) {
    return std::lower_bound(listed_.begin(), listed_.end(), order, [](const Entry& e, std::uint64_t o) { return e.order < o; });
}

void ActiveBehaviours::walk(const std::function<void(Behaviour&)>& visit) const {
    // Orders start at 1, so 0 lies before the first entry. If the next order is 5 when the walk
    // starts, a behaviour attached during a visit gets 5 or more and is left for the next walk.
    const std::uint64_t end = nextOrder_;
    std::uint64_t after = 0;
    while (true) {
        // Found afresh each time: the list may have changed in the last visit.
        auto next = std::upper_bound(listed_.begin(), listed_.end(), after, [](std::uint64_t o, const Entry& e) { return o < e.order; });
        if (next == listed_.end() || next->order >= end) return;
        // Noted before the visit, which may erase this entry or move the list's storage.
        after = next->order;
        visit(*next->behaviour);
    }
}

void ActiveBehaviours::attached(ObjectId id, Component& component) {
    auto* behaviour = dynamic_cast<Behaviour*>(&component);
    if (!behaviour) return;
    // Numbered even on an inactive object, so that switching it on later puts it at its attach
    // place and not at the end.
    behaviour->attachOrder_ = nextOrder_++;
    if (world_.get(id).activeInHierarchy) list(*behaviour);
}

void ActiveBehaviours::removing(ObjectId, Component& component) {
    if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) unlist(*behaviour);
}

void ActiveBehaviours::hierarchyChanged(ObjectId root) { review(root, true); }

// Below the top, an object switched off itself was not active before the change either, and
// neither was anything under it.
void ActiveBehaviours::review(ObjectId id, bool top) {
    const ObjectRecord& record = world_.get(id);
    if (!top && !record.activeSelf) return;
    for (const auto& component : record.components) {
        auto* behaviour = dynamic_cast<Behaviour*>(component.get());
        if (!behaviour) continue;
        if (record.activeInHierarchy) {
            list(*behaviour);
        } else {
            unlist(*behaviour);
        }
    }
    for (ObjectId child : record.children) review(child, false);
}

void ActiveBehaviours::list(Behaviour& behaviour) {
    auto at = place(behaviour.attachOrder_);
    // A review also meets behaviours that are already listed; an equal order at the place found
    // keeps them from being entered twice.
    if (at == listed_.end() || at->order != behaviour.attachOrder_) listed_.insert(at, {behaviour.attachOrder_, &behaviour});
}

void ActiveBehaviours::unlist(const Behaviour& behaviour) {
    auto at = place(behaviour.attachOrder_);
    if (at != listed_.end() && at->order == behaviour.attachOrder_) listed_.erase(at);
}

} // namespace qb
