/*
 * Owns the scene's objects in reusable slots and keeps their tree, activity and poses consistent.
 * An id pairs a slot with a serial that is not reused, so an id kept after its object is gone is
 * recognised as dead even when the slot is occupied again. Changes go through methods that update
 * the records first and then notify the listeners. Destruction can be immediate, or marked now and
 * carried out in a batch later.
 */
#include "engine/World.h"

#include "platform/Failure.h"

#include "engine/ObjectPath.h"

#include <algorithm>
#include <cassert>
#include <atomic>
#include <functional>

namespace qb {
namespace {

// Process-wide, so ids from an earlier world never match objects of a later one.
std::atomic<std::uint64_t> nextSerial{1};

} // namespace

template <class Call>
void World::tell(Call call) {
    // The loop iterates the live list, so a listener must not add or remove listeners from inside
    // a call.
    for (WorldListener* listener : listeners_) call(*listener);
}

void World::addListener(WorldListener* listener) { listeners_.push_back(listener); }
void World::removeListener(WorldListener* listener) { std::erase(listeners_, listener); }

// Reports the components already present as if they had just been attached, parents before their
// children.
void World::addListenerTakingIn(WorldListener* listener) {
    addListener(listener);
    for (ObjectId root : roots_) {
        walk(root, [&](ObjectId id) {
            for (const auto& component : get(id).components) listener->attached(id, *component);
        });
    }
}

ObjectId World::create(std::string name, ObjectId parent) {
    // Resolved first, so a dead parent throws before anything has changed. The pointer survives
    // growth of the slot list because records are separate heap objects.
    ObjectRecord* up = parent.assigned() ? &get(parent) : nullptr;
    std::uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    ObjectId id{slot, nextSerial.fetch_add(1)};
    slots_[slot].serial = id.serial;
    assert(bySerial_.empty() || bySerial_.back().serial < id.serial);
    // Serials only grow, so appending keeps this list sorted, as the binary search in find
    // requires.
    bySerial_.push_back({id.serial, slot});
    slots_[slot].record = std::make_unique<ObjectRecord>();
    ObjectRecord& record = *slots_[slot].record;
    record.name = std::move(name);
    record.tag = untagged_;
    ++live_;
    if (up) {
        up->children.push_back(id);
        record.parent = parent;
        record.activeInHierarchy = up->activeInHierarchy;
    } else {
        roots_.push_back(id);
    }
    return id;
}

// A freed slot has serial 0 and a reused one has a newer serial, so an old id matches neither.
bool World::alive(ObjectId id) const {
    return id.assigned() && id.slot < slots_.size() && slots_[id.slot].serial == id.serial;
}

void World::setTag(ObjectId id, std::string_view tag) {
    ObjectRecord& record = get(id);
    auto known = tags_.find(tag);
    // The record points at the one stored copy of the tag, so entries must not be removed from the
    // set while a record uses them.
    record.tag = &*(known != tags_.end() ? known : tags_.emplace(tag).first);
}

ObjectId World::find(std::uint64_t serial) const {
    auto it = std::lower_bound(bySerial_.begin(), bySerial_.end(), serial,
                               [](const SerialSlot& entry, std::uint64_t s) { return entry.serial < s; });
    // Entries of destroyed objects linger until the next sweep, so a match counts only if the slot
    // still carries that serial.
    if (it == bySerial_.end() || it->serial != serial || slots_[it->slot].serial != serial) return {};
    return ObjectId{it->slot, serial};
}

// Sweeps once more than half of the entries are dead, which spreads the cost over many releases.
// With 5 entries and no creations between, the third release sweeps (3 * 2 > 5) and leaves 2.
void World::forgetSerial() {
    if (++goneSerials_ * 2 <= bySerial_.size()) return;
    std::erase_if(bySerial_, [this](const SerialSlot& entry) { return slots_[entry.slot].serial != entry.serial; });
    goneSerials_ = 0;
}

ObjectRecord* World::tryGet(ObjectId id) { return alive(id) ? slots_[id.slot].record.get() : nullptr; }
const ObjectRecord* World::tryGet(ObjectId id) const { return alive(id) ? slots_[id.slot].record.get() : nullptr; }

ObjectRecord& World::get(ObjectId id) {
    if (!alive(id)) failMissing(id);
    return *slots_[id.slot].record;
}

// An id that is not assigned may still be known as a scene field left empty, and then the message
// names the field and its owner. Building that path goes through get, so the owner must be alive.
void World::failMissing(ObjectId id) const {
    if (id.assigned()) throw MissingReference("the object has been destroyed");
    const EmptyFields::Field* field = emptyFields_.find(id);
    if (!field) throw MissingReference("the reference is not assigned");
    throw MissingReference("the reference is not assigned: the scene leaves " + field->name + " on '" + pathOf(field->owner) + "' empty");
}

std::string World::pathOf(ObjectId id) const {
    std::string path = get(id).name;
    for (ObjectId up = get(id).parent; up.assigned(); up = get(up).parent) path = get(up).name + "/" + path;
    return path;
}

const ObjectRecord& World::get(ObjectId id) const { return const_cast<World*>(this)->get(id); }

Component& World::attach(ObjectId id, std::unique_ptr<Component> component) {
    ObjectRecord& record = get(id);
    component->owner_ = id;
    record.components.push_back(std::move(component));
    Component& attached = *record.components.back();
    // Told last, when the component has its owner and is listed in the record, so listeners can
    // look it up.
    tell([&](WorldListener& l) { l.attached(id, attached); });
    return attached;
}

void World::setParent(ObjectId child, ObjectId parent) {
    ObjectRecord& record = get(child);
    ObjectRecord* up = parent.assigned() ? &get(parent) : nullptr;
    // Starts at the new parent itself, so making an object its own parent is refused too. It runs
    // before any change, so a throw leaves the tree as it was.
    for (ObjectId at = parent; at.assigned(); at = get(at).parent) {
        if (at == child) throw Failure("an object cannot become its own descendant");
    }
    if (ObjectRecord* was = tryGet(record.parent)) {
        std::erase(was->children, child);
    } else {
        std::erase(roots_, child);
    }
    record.parent = parent;
    if (up) {
        up->children.push_back(child);
    } else {
        roots_.push_back(child);
    }
    // The local pose is kept, so the object's place in the world follows the new parent.
    forgetPose(record);
    bringActivity(record, up ? up->activeInHierarchy : true, true);
    tell([&](WorldListener& l) { l.hierarchyChanged(child); });
}

bool World::setActiveSelf(ObjectId id, bool active) {
    ObjectRecord& record = get(id);
    if (record.activeSelf == active) return false;
    record.activeSelf = active;
    const bool was = record.activeInHierarchy;
    const ObjectRecord* up = tryGet(record.parent);
    bringActivity(record, up ? up->activeInHierarchy : true, false);
    // Under an inactive parent the object's own flag changes but its effective activity does not,
    // so nobody is told, though the method still returns true.
    if (record.activeInHierarchy != was) tell([&](WorldListener& l) { l.hierarchyChanged(id); });
    return true;
}

// Where an object's activity stays as it was, so does that of everything below it.
void World::bringActivity(ObjectRecord& record, bool parentActive, bool force) {
    const bool now = parentActive && record.activeSelf;
    // Forcing applies to this object alone: its children are visited even if its value is
    // unchanged, but they stop at their own unchanged values.
    if (now == record.activeInHierarchy && !force) return;
    record.activeInHierarchy = now;
    for (ObjectId child : record.children) bringActivity(get(child), now, false);
}

// A pose not known has none known below it, so the walk stops there.
void World::forgetPose(const ObjectRecord& record) {
    if (!record.poseKnown) return;
    record.poseKnown = false;
    for (ObjectId child : record.children) forgetPose(get(child));
}

void World::setLocalPosition(ObjectId id, Vec3 position) {
    ObjectRecord& record = get(id);
    record.localPosition = position;
    // Must come before the listeners are told, or one that asks for the world pose would get the
    // old one.
    forgetPose(record);
    tell([&](WorldListener& l) { l.poseSet(id); });
}

void World::setLocalRotation(ObjectId id, Quat rotation) {
    ObjectRecord& record = get(id);
    record.localRotation = rotation;
    forgetPose(record);
    tell([&](WorldListener& l) { l.poseSet(id); });
}

void World::setLocalScale(ObjectId id, Vec3 scale) {
    ObjectRecord& record = get(id);
    record.localScale = scale;
    forgetPose(record);
    tell([&](WorldListener& l) { l.poseSet(id); });
}

void World::switched(ObjectId id, Component& component) {
    if (alive(id)) tell([&](WorldListener& l) { l.switched(id, component); });
}

// Computed on demand and kept. The recursion makes the ancestors known first, which upholds the
// rule forgetPose relies on: below an unknown pose none is known. The reference leads to the kept
// value, which a later recomputation overwrites.
const WorldPose& World::worldPose(ObjectId id) const {
    const ObjectRecord& record = get(id);
    if (!record.poseKnown) {
        record.pose = record.parent.assigned()
                          ? worldPose(record.parent).child(record.localPosition, record.localRotation, record.localScale)
                          : WorldPose{record.localPosition, record.localRotation, record.localScale};
        record.poseKnown = true;
    }
    return record.pose;
}

ObjectId World::root(ObjectId id) const {
    ObjectId at = id;
    while (get(at).parent.assigned()) at = get(at).parent;
    return at;
}

ObjectId World::findChild(ObjectId from, std::string_view path) const {
    if (path.empty()) return from;
    std::vector<std::string_view> steps = objectPath::steps(path);
    if (steps.size() > 1 && steps.back().empty()) steps.pop_back();   // "A/" is "A"
    ObjectId at = from;
    for (std::string_view segment : steps) {
        ObjectId next;
        for (ObjectId child : get(at).children) {
            // Among children of the same name the first in order wins.
            if (get(child).name == segment) {
                next = child;
                break;
            }
        }
        if (!next.assigned()) return {};
        at = next;
    }
    return at;
}

void World::walk(ObjectId from, const std::function<void(ObjectId)>& visit) const {
    // The object must survive its own visit, because its children are read afterwards. Children
    // added by that visit are therefore walked too.
    visit(from);
    // Copy: a visit may change the children (a behaviour's creation step can).
    std::vector<ObjectId> children = get(from).children;
    for (ObjectId child : children) {
        if (alive(child)) walk(child, visit);
    }
}

void World::markDestroyed(ObjectId id) {
    ObjectRecord& record = get(id);
    // A second mark is ignored, so an object is queued once. It stays alive and usable until the
    // batch is destroyed.
    if (record.destroyPending) return;
    record.destroyPending = true;
    pending_.push_back(id);
    tell([&](WorldListener& l) { l.hierarchyChanged(id); });
}

void World::destroyPending() {
    std::vector<ObjectId> batch;
    // Objects marked while the batch is being destroyed land in the emptied list and wait for the
    // next call.
    batch.swap(pending_);
    destroyNow(batch);
}

void World::destroyNow(ObjectId id) { destroyNow(std::vector<ObjectId>{id}); }

void World::destroyNow(const std::vector<ObjectId>& ids) {
    // Each parent's list of children is combed once, however many of them go.
    std::vector<ObjectId> parents;
    bool roots = false;
    for (ObjectId id : ids) {
        // Skips duplicates, and objects already released along with an ancestor earlier in the
        // batch.
        if (!alive(id)) continue;
        // Read before the release, which frees the record.
        const ObjectId parent = get(id).parent;
        if (parent.assigned()) {
            parents.push_back(parent);
        } else {
            roots = true;
        }
        release(id);
    }
    std::sort(parents.begin(), parents.end(), [](ObjectId a, ObjectId b) { return a.serial < b.serial; });
    parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
    auto gone = [this](ObjectId id) { return !alive(id); };
    for (ObjectId parent : parents) {
        // A parent that went in the same batch has no record left to tidy.
        if (ObjectRecord* record = tryGet(parent)) std::erase_if(record->children, gone);
    }
    if (roots) std::erase_if(roots_, gone);
}

void World::release(ObjectId id) {
    ObjectRecord& record = get(id);
    // Children first, so none outlives its parent.
    for (ObjectId child : record.children) {
        // A released child stays listed in its parent, so this loop's list is not altered under
        // it; destroyNow removes the dead entries afterwards.
        if (alive(child)) release(child);
    }
    for (const auto& component : record.components) {
        // Listeners hear of the removal while the object is still alive and the component intact.
        tell([&](WorldListener& l) { l.removing(id, *component); });
    }
    emptyFields_.forget(id);
    Slot& slot = slots_[id.slot];
    // Cleared before the record is freed, so the id already counts as dead while the components
    // are destroyed.
    slot.serial = 0;
    slot.record.reset();
    free_.push_back(id.slot);
    --live_;
    // Must follow the clearing of the serial, since a sweep keeps entries whose slot still
    // matches.
    forgetSerial();
}

} // namespace qb
