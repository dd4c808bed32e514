#include "engine/World.h"

#include "platform/Failure.h"

#include "engine/ObjectPath.h"

#include <algorithm>
#include <atomic>
#include <functional>

namespace qb {
namespace {

// Process-wide, so ids from an earlier world never match objects of a later one.
std::atomic<std::uint64_t> nextSerial{1};

void eraseId(std::vector<ObjectId>& ids, ObjectId id) {
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
}

} // namespace

ObjectId World::create(std::string name, ObjectId parent) {
    if (parent.assigned()) get(parent);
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
    slotBySerial_.emplace(id.serial, slot);
    slots_[slot].record = std::make_unique<ObjectRecord>();
    slots_[slot].record->name = std::move(name);
    ++live_;
    if (parent.assigned()) {
        get(parent).children.push_back(id);
        slots_[slot].record->parent = parent;
    } else {
        roots_.push_back(id);
    }
    return id;
}

bool World::alive(ObjectId id) const {
    return id.assigned() && id.slot < slots_.size() && slots_[id.slot].serial == id.serial;
}

ObjectId World::find(std::uint64_t serial) const {
    auto it = slotBySerial_.find(serial);
    return it == slotBySerial_.end() ? ObjectId{} : ObjectId{it->second, serial};
}

ObjectRecord* World::tryGet(ObjectId id) {
    return alive(id) ? slots_[id.slot].record.get() : nullptr;
}

ObjectRecord& World::get(ObjectId id) {
    if (!alive(id)) {
        throw MissingReference(id.assigned() ? "the object has been destroyed" : "the reference is not assigned");
    }
    return *slots_[id.slot].record;
}

const ObjectRecord& World::get(ObjectId id) const { return const_cast<World*>(this)->get(id); }

Component& World::attach(ObjectId id, std::unique_ptr<Component> component) {
    ObjectRecord& record = get(id);
    component->owner_ = id;
    record.components.push_back(std::move(component));
    return *record.components.back();
}

void World::detach(ObjectId id) {
    ObjectRecord& record = get(id);
    if (record.parent.assigned()) {
        if (ObjectRecord* parent = tryGet(record.parent)) eraseId(parent->children, id);
    } else {
        eraseId(roots_, id);
    }
    record.parent = {};
}

void World::setParent(ObjectId child, ObjectId parent) {
    if (parent.assigned()) {
        get(parent);
        for (ObjectId up = parent; up.assigned(); up = get(up).parent) {
            if (up == child) throw Failure("an object cannot become its own descendant");
        }
    }
    detach(child);
    get(child).parent = parent;
    if (parent.assigned()) {
        get(parent).children.push_back(child);
    } else {
        roots_.push_back(child);
    }
}

bool World::activeInHierarchy(ObjectId id) const {
    for (ObjectId at = id; at.assigned();) {
        const ObjectRecord& record = get(at);
        if (!record.activeSelf) return false;
        at = record.parent;
    }
    return true;
}

Quat World::worldRotation(ObjectId id) const {
    const ObjectRecord& record = get(id);
    const Quat& local = record.localRotation;
    return record.parent.assigned() ? (worldRotation(record.parent) * local).normalized() : local;
}

Vec3 World::worldScale(ObjectId id) const {
    const ObjectRecord& record = get(id);
    if (!record.parent.assigned()) return record.localScale;
    Vec3 up = worldScale(record.parent);
    return {up.x * record.localScale.x, up.y * record.localScale.y, up.z * record.localScale.z};
}

Vec3 World::worldPosition(ObjectId id) const {
    const ObjectRecord& record = get(id);
    if (!record.parent.assigned()) return record.localPosition;
    Vec3 s = worldScale(record.parent);
    Vec3 scaled{record.localPosition.x * s.x, record.localPosition.y * s.y, record.localPosition.z * s.z};
    return worldPosition(record.parent) + worldRotation(record.parent).rotate(scaled);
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
    visit(from);
    // Copy: a visit may change the children (a behaviour's creation step can).
    std::vector<ObjectId> children = get(from).children;
    for (ObjectId child : children) {
        if (alive(child)) walk(child, visit);
    }
}

void World::markDestroyed(ObjectId id) {
    ObjectRecord& record = get(id);
    if (record.destroyPending) return;
    record.destroyPending = true;
    pending_.push_back(id);
}

void World::destroyPending() {
    std::vector<ObjectId> batch;
    batch.swap(pending_);
    for (ObjectId id : batch) {
        if (alive(id)) destroyNow(id);
    }
}

void World::destroyNow(ObjectId id) {
    detach(id);
    release(id);
}

void World::destroyNow(const std::vector<ObjectId>& ids) {
    for (ObjectId id : ids) {
        if (!alive(id)) continue;
        if (get(id).parent.assigned()) detach(id);
        release(id);
    }
    std::erase_if(roots_, [this](ObjectId root) { return !alive(root); });
}

void World::release(ObjectId id) {
    // Children first, so none outlives its parent.
    std::vector<ObjectId> children = get(id).children;
    for (ObjectId child : children) {
        if (alive(child)) release(child);
    }
    Slot& slot = slots_[id.slot];
    slotBySerial_.erase(slot.serial);
    slot.serial = 0;
    slot.record.reset();
    free_.push_back(id.slot);
    --live_;
}

} // namespace qb
