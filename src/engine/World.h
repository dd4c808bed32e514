#pragma once
// The scene objects of the running game: a pool of slots addressed by ObjectId.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ObjectId.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace qb {

struct ObjectRecord {
    std::string name;
    std::string tag = "Untagged";
    bool activeSelf = true;
    bool kept = false;            // survives single scene loads
    bool destroyPending = false;
    ObjectId parent;
    std::vector<ObjectId> children;
    Vec3 localPosition;
    Quat localRotation;
    Vec3 localScale{1, 1, 1};
    std::vector<std::unique_ptr<Component>> components;
};

class World {
public:
    ObjectId create(std::string name, ObjectId parent = {});
    bool alive(ObjectId id) const;
    ObjectRecord& get(ObjectId id);               // MissingReference when not alive
    const ObjectRecord& get(ObjectId id) const;
    ObjectRecord* tryGet(ObjectId id);
    ObjectId find(std::uint64_t serial) const;    // the live object with that serial, or unassigned

    Component& attach(ObjectId id, std::unique_ptr<Component> component);
    void setParent(ObjectId child, ObjectId parent);

    bool activeInHierarchy(ObjectId id) const;
    Quat worldRotation(ObjectId id) const;
    Vec3 worldPosition(ObjectId id) const;
    Vec3 worldScale(ObjectId id) const;
    ObjectId root(ObjectId id) const;
    ObjectId findChild(ObjectId from, std::string_view path) const;   // "A/B" below `from`

    const std::vector<ObjectId>& roots() const { return roots_; }
    // Depth-first order, parents before children; roots in creation order.
    void walk(ObjectId from, const std::function<void(ObjectId)>& visit) const;

    void markDestroyed(ObjectId id);
    bool hasPendingDestruction() const { return !pending_.empty(); }
    // Frees every object marked since the last call, children with their parents.
    void destroyPending();
    void destroyNow(ObjectId id);
    // The same for many objects at once, without a walk of the roots for each.
    void destroyNow(const std::vector<ObjectId>& ids);
    std::size_t count() const { return live_; }

private:
    struct Slot {
        std::uint64_t serial = 0;
        std::unique_ptr<ObjectRecord> record;
    };
    void detach(ObjectId id);
    void release(ObjectId id);

    std::vector<Slot> slots_;
    std::unordered_map<std::uint64_t, std::uint32_t> slotBySerial_;
    std::vector<std::uint32_t> free_;
    std::vector<ObjectId> roots_;
    std::vector<ObjectId> pending_;
    std::size_t live_ = 0;
};

} // namespace qb
