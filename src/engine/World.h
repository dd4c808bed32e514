#pragma once
// The scene objects of the running game: a pool of slots addressed by ObjectId.
//
// Activity in the hierarchy and world poses are kept up to date here, so reading them costs
// nothing: activity is brought along the subtree when a switch or a parent changes, and a world
// pose is worked out when first read after a change above it. Hence every write of a switch,
// a local pose or a parent goes through World, and systems registered as listeners are told.
#include "engine/EmptyFields.h"
#include "engine/WorldListener.h"

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ObjectId.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace qb {

struct WorldPose {
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};

    // The world pose of a child with this local pose below this one.
    WorldPose child(const Vec3& localPosition, const Quat& localRotation, const Vec3& localScale) const {
        return {position + rotation.rotate({localPosition.x * scale.x, localPosition.y * scale.y, localPosition.z * scale.z}),
                (rotation * localRotation).normalized(),
                {scale.x * localScale.x, scale.y * localScale.y, scale.z * localScale.z}};
    }
};

// Read freely; write only through World.
struct ObjectRecord {
    std::string name;
    const std::string* tag = nullptr;   // one of the world's tags (World::setTag)
    bool activeSelf = true;
    bool activeInHierarchy = true;   // kept by World
    bool kept = false;            // survives single scene loads
    bool destroyPending = false;
    mutable bool poseKnown = false;
    ObjectId parent;
    std::vector<ObjectId> children;
    Vec3 localPosition;
    Quat localRotation;
    Vec3 localScale{1, 1, 1};
    mutable WorldPose pose;          // valid while poseKnown; then the parent's is known too
    std::vector<std::unique_ptr<Component>> components;
};

class World {
public:
    ObjectId create(std::string name, ObjectId parent = {});
    bool alive(ObjectId id) const;
    ObjectRecord& get(ObjectId id);               // MissingReference when not alive
    const ObjectRecord& get(ObjectId id) const;
    ObjectRecord* tryGet(ObjectId id);
    const ObjectRecord* tryGet(ObjectId id) const;
    ObjectId find(std::uint64_t serial) const;    // the live object with that serial, or unassigned
    // "Canvas/Panel/Button": the names from the root down.
    std::string pathOf(ObjectId id) const;
    // An unassigned reference for the field `name` of `owner` that the scene leaves empty: using
    // it fails naming the field and the object's path.
    ObjectId markEmptyField(ObjectId owner, std::string name) { return emptyFields_.mark(owner, std::move(name)); }

    // Listeners are told in the order added; one must be removed before it dies.
    void addListener(WorldListener* listener);
    // The same for a listener that starts late: it is first told of every component already
    // attached, as though each were attached now.
    void addListenerTakingIn(WorldListener* listener);
    void removeListener(WorldListener* listener);

    Component& attach(ObjectId id, std::unique_ptr<Component> component);
    void setTag(ObjectId id, std::string_view tag);
    void setParent(ObjectId child, ObjectId parent);    // keeps the local pose
    // False when the switch already stood so.
    bool setActiveSelf(ObjectId id, bool active);
    void setLocalPosition(ObjectId id, Vec3 position);
    void setLocalRotation(ObjectId id, Quat rotation);
    void setLocalScale(ObjectId id, Vec3 scale);
    // Tells the listeners that a switch of `component` (on `id`) was flipped.
    void switched(ObjectId id, Component& component);

    bool activeInHierarchy(ObjectId id) const { return get(id).activeInHierarchy; }
    const WorldPose& worldPose(ObjectId id) const;
    Quat worldRotation(ObjectId id) const { return worldPose(id).rotation; }
    Vec3 worldPosition(ObjectId id) const { return worldPose(id).position; }
    Vec3 worldScale(ObjectId id) const { return worldPose(id).scale; }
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
    // The same for many objects at once, in time linear in what goes.
    void destroyNow(const std::vector<ObjectId>& ids);
    std::size_t count() const { return live_; }

private:
    struct Slot {
        std::uint64_t serial = 0;
        std::unique_ptr<ObjectRecord> record;
    };
    void release(ObjectId id);
    [[noreturn]] void failMissing(ObjectId id) const;
    void forgetPose(const ObjectRecord& record);
    void bringActivity(ObjectRecord& record, bool parentActive, bool force);
    template <class Call> void tell(Call call);

    struct SerialSlot {
        std::uint64_t serial;
        std::uint32_t slot;
    };
    void forgetSerial();

    // Every tag given, each held once: a scene has tens of them over thousands of objects.
    std::set<std::string, std::less<>> tags_;
    const std::string* untagged_ = &*tags_.emplace("Untagged").first;
    std::vector<Slot> slots_;
    // The slot of each serial, in the order made, which is rising order, so a lookup is a binary
    // search; the entries of objects gone are dropped in bulk once they are half of the list.
    std::vector<SerialSlot> bySerial_;
    std::size_t goneSerials_ = 0;
    std::vector<std::uint32_t> free_;
    EmptyFields emptyFields_;
    std::vector<ObjectId> roots_;
    std::vector<ObjectId> pending_;
    std::vector<WorldListener*> listeners_;
    std::size_t live_ = 0;
};

} // namespace qb
