/*
 * Keeps one caster per object and adds a dark quad for each active one near enough to the eye.
 * Attached looks enter the map unplaced; pose and hierarchy events only note the moved root, and
 * the next draw clears the placed mark of the casters at or below it. Placing boxes the look's
 * shapes, carries the base of that box into the world, flattens it and shifts it by the sun. A
 * look that doesn't spin reuses those corners until its mark is cleared.
 */
#include "frontend/ShadowCasters.h"

#include "frontend/SceneFrame.h"

#include "engine/World.h"

#include "platform/Look.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qb {
namespace {

constexpr Color kShade{0.04f, 0.06f, 0.03f, 0.42f};
constexpr QuadEdge kShadowEdge{.fadeFrom = 0.35f, .square = true};
constexpr float kSunLean = 0.12f;   // how far the sun pushes a shadow aside, per metre of height

// Where the look stands in its own space: its reach across x and z, and its height.
struct Footprint {
    float minX = std::numeric_limits<float>::max(), maxX = std::numeric_limits<float>::lowest();
    float minY = std::numeric_limits<float>::max(), maxY = std::numeric_limits<float>::lowest();
    float minZ = std::numeric_limits<float>::max(), maxZ = std::numeric_limits<float>::lowest();
    // The bounds start inside out, so they stay that way when the look has no shapes.
    bool empty() const { return minX > maxX; }
};

Footprint footprintOf(const Look& look) {
    Footprint f;
    for (const Shape& shape : look.shapes) {
        const Mat4 pose = shapePose(shape);
        for (int corner = 0; corner < 8; ++corner) {
            // The bits of the number pick the signs: corner 5 (binary 101) is {0.5, -0.5, 0.5}.
            Vec3 p = pose.transformPoint({(corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f});
            f.minX = std::min(f.minX, p.x), f.maxX = std::max(f.maxX, p.x);
            f.minY = std::min(f.minY, p.y), f.maxY = std::max(f.maxY, p.y);
            f.minZ = std::min(f.minZ, p.z), f.maxZ = std::max(f.maxZ, p.z);
        }
    }
    return f;
}

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace

ShadowCasters::ShadowCasters(World& world) : world_(world) {
    world_.addListenerTakingIn(this);
}

ShadowCasters::~ShadowCasters() { world_.removeListener(this); }

void ShadowCasters::attached(ObjectId id, Component& component) { take(id, component); }

void ShadowCasters::removing(ObjectId id, Component& component) {
    auto found = casters_.find(id);
    // Other components of the same object are removed through here too, and must not take its
    // shadow away.
    if (found != casters_.end() && found->second.look == &component) casters_.erase(found);
}

void ShadowCasters::take(ObjectId id, Component& component) {
    // The shadow flag is read only here, so a later change to it goes unnoticed.
    if (auto* look = dynamic_cast<const Look*>(&component); look && look->shadow) casters_[id] = Caster{look};
}

void ShadowCasters::moved(ObjectId root) {
    // With no casters there is nothing to forget: one taken in later starts unplaced.
    if (!casters_.empty()) moved_.insert(root);
}

// What moves in a frame (a vehicle, an animal, the farmer) holds a few objects; the casters of
// every level are many more, so the moved objects are walked, not the casters.
void ShadowCasters::forgetMoved() {
    for (ObjectId root : moved_) {
        // The object may have been destroyed since its move was noted.
        if (!world_.alive(root)) continue;
        world_.walk(root, [&](ObjectId id) {
            if (auto found = casters_.find(id); found != casters_.end()) found->second.placed = false;
        });
    }
    moved_.clear();
}

void ShadowCasters::draw(double clock, const Vec3& eye, float reach, SoftQuads& out) {
    forgetMoved();
    for (auto& [id, caster] : casters_) {
        if (!world_.activeInHierarchy(id)) continue;
        if (!caster.placed || caster.look->spin != 0) place(id, caster, clock);
        if (!caster.placed) continue;
        const Vec3 middle = (caster.corners[0] + caster.corners[2]) * 0.5f;
        if ((middle - eye).length() > reach) continue;
        out.add(caster.corners, kShade, kShadowEdge);
    }
}

void ShadowCasters::place(ObjectId id, Caster& caster, double clock) {
    ++placements_;
    caster.placed = false;
    const Footprint f = footprintOf(*caster.look);
    if (f.empty()) return;
    // A little wider than the look, so that its soft edge shows beyond it.
    const float margin = 0.12f * std::max(f.maxX - f.minX, f.maxZ - f.minZ) + 0.15f;
    const Mat4 pose = lookPose(world_.worldPose(id), *caster.look, clock);
    const std::array<Vec3, 4> local{Vec3{f.minX - margin, f.minY, f.minZ - margin}, Vec3{f.maxX + margin, f.minY, f.minZ - margin},
                                    Vec3{f.maxX + margin, f.minY, f.maxZ + margin}, Vec3{f.minX - margin, f.minY, f.maxZ + margin}};
    // The lowest corner sets the height of all four, so a tilted look still gets a level shadow.
    float ground = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < 4; ++i) {
        caster.corners[i] = pose.transformPoint(local[i]);
        ground = std::min(ground, caster.corners[i].y);
    }
    // Measured between transformed points, so the pose's scale counts.
    const float height = (pose.transformPoint({0, f.maxY, 0}) - pose.transformPoint({0, f.minY, 0})).length();
    const Vec3 sun = sunDirection();
    // The shift grows with height: at 5 metres it is 0.6 times sun.x / sun.y along x, negated.
    const Vec3 lean{-sun.x / sun.y * height * kSunLean, 0, -sun.z / sun.y * height * kSunLean};
    for (Vec3& corner : caster.corners) {
        corner = {corner.x + lean.x, ground + kLift, corner.z + lean.z};
        // Leaves the caster unplaced, so draw skips it and tries again next frame.
        if (!finite(corner)) return;
    }
    caster.placed = true;
}

} // namespace qb
