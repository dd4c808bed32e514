#pragma once
// Soft shadows under the looks that cast one (vehicles, animals, the farmer, buildings): a dark
// rounded blob on the ground below each, a little away from the sun. The casters are learnt as
// their looks are attached and removed, and a shadow is placed again only after its object's
// pose (or one above it) was set or its parent changed, or while its look turns as drawn.
#include "frontend/SoftQuads.h"

#include "engine/WorldListener.h"

#include "platform/ObjectId.h"

#include <array>
#include <unordered_map>
#include <unordered_set>

namespace qb {

class Look;
class World;

class ShadowCasters : public WorldListener {
public:
    static constexpr float kLift = 0.04f;   // above the ground it lies on, clear of its depth

    // Listens to `world` from now on, taking in the casters it holds already.
    explicit ShadowCasters(World& world);
    ~ShadowCasters() override;
    ShadowCasters(const ShadowCasters&) = delete;
    ShadowCasters& operator=(const ShadowCasters&) = delete;

    void attached(ObjectId id, Component& component) override;
    void removing(ObjectId id, Component& component) override;
    void poseSet(ObjectId root) override { moved(root); }
    // A new parent moves an object as well.
    void hierarchyChanged(ObjectId root) override { moved(root); }

    // Adds the shadow of every shown caster within `reach` of `eye`; `clock` turns the looks that
    // turn as drawn.
    void draw(double clock, const Vec3& eye, float reach, SoftQuads& out);
    std::size_t casters() const { return casters_.size(); }
    // How many shadows were placed anew since the start (for tests: a still caster is not).
    std::size_t placements() const { return placements_; }

private:
    struct Caster {
        const Look* look = nullptr;
        bool placed = false;
        std::array<Vec3, 4> corners{};
    };
    void take(ObjectId id, Component& component);
    void moved(ObjectId root);
    // Every caster at or below an object moved since the last frame is placed again.
    void forgetMoved();
    void place(ObjectId id, Caster& caster, double clock);

    World& world_;
    std::unordered_map<ObjectId, Caster> casters_;
    // Poses are set many times a frame (every physics step, every animated object), so they are
    // only noted there, and matched to the casters once a frame.
    std::unordered_set<ObjectId> moved_;
    std::size_t placements_ = 0;
};

} // namespace qb
