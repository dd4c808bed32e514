/*
 * Flattens world poses and colliders onto the x/z plane and measures them for Box2D. An object's
 * own pose comes from groundPose, while groundShape carries a collider's size and centre through
 * its owner's world scale and rotation, then expresses them relative to the body pose it is given.
 * Numbers out of range end in an empty result before they can reach Box2D. Both sameWithin
 * overloads compare such results, so that callers can leave a fixture alone. Nothing is remembered
 * between calls.
 */
#include "engine/physics/GroundShape.h"

#include "engine/World.h"

#include "platform/Physics.h"

#include <algorithm>
#include <cmath>

namespace qb {
namespace {

// Box2D works in float metres and asserts on what overflows: keep everything well inside.
constexpr float kFarthest = 100000;     // metres from the origin
constexpr float kLargest = 10000;       // half extent or radius
constexpr float kSmallest = 0.01f;      // thinner shapes are thickened to this
constexpr float kPoseTolerance = 1e-4f;


bool usable(float v, float limit) { return std::isfinite(v) && std::fabs(v) <= limit; }
bool usable(const b2Vec2& v, float limit) { return usable(v.x, limit) && usable(v.y, limit); }

// The tolerance is absolute and serves metres and radians alike. A NaN is near nothing, not even
// another NaN.
bool near(float a, float b) { return std::fabs(a - b) <= kPoseTolerance; }
bool near(const b2Vec2& a, const b2Vec2& b) { return near(a.x, b.x) && near(a.y, b.y); }

b2Vec2 ground(const Vec3& v) { return {v.x, v.z}; }

} // namespace

bool sameWithin(const GroundPose& a, const GroundPose& b) {
    // The remainder folds the difference into -pi to pi, so headings of 179.999 and -179.999
    // degrees count as the same.
    return near(a.position, b.position) && near(std::remainder(a.angle - b.angle, 2 * b2_pi), 0);
}

bool sameWithin(const GroundShape& a, const GroundShape& b) {
    return a.kind == b.kind && near(a.center, b.center) && near(a.halfExtents, b.halfExtents) &&
           near(std::remainder(a.angle - b.angle, 2 * b2_pi), 0) && near(a.radius, b.radius);
}

// Folding to -180 to 180 comes before the sign change: a yaw of 270 becomes -90 and gives +pi/2.
float yawToAngle(float yawDegrees) { return -std::remainder(yawDegrees, 360.0f) * kDegToRad; }

float angleToYaw(float angle) {
    float yaw = std::remainder(-angle / kDegToRad, 360.0f);
    return yaw < 0 ? yaw + 360 : yaw;
}

std::optional<GroundPose> groundPose(const World& world, ObjectId id) {
    const WorldPose& at = world.worldPose(id);
    GroundPose pose{ground(at.position), yawToAngle(at.rotation.toEuler().y)};
    if (!usable(pose.position, kFarthest) || !std::isfinite(pose.angle)) return std::nullopt;
    return pose;
}

std::optional<GroundShape> groundShape(const World& world, ObjectId owner, const Collider& collider,
                                       const GroundPose& body, std::string& problem) {
    const WorldPose& at = world.worldPose(owner);
    const Vec3& position = at.position;
    const Quat& rotation = at.rotation;
    const Vec3& scale = at.scale;
    auto scaled = [&](const Vec3& v) { return Vec3{v.x * scale.x, v.y * scale.y, v.z * scale.z}; };

    GroundShape shape;
    Vec3 center;
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        center = box->center;
        // A negative scale mirrors the box, which leaves its extent as it was: size 4 at scale
        // -0.5 gives a half extent of 1. The height plays no part.
        shape.halfExtents = {std::fabs(box->size.x * scale.x) / 2, std::fabs(box->size.z * scale.z) / 2};
        if (!usable(shape.halfExtents, kLargest)) {
            problem = "its box is too large or not a number";
            return std::nullopt;
        }
        shape.halfExtents = {std::max(shape.halfExtents.x, kSmallest), std::max(shape.halfExtents.y, kSmallest)};
    } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        center = sphere->center;
        shape.kind = GroundShape::Kind::Circle;
        // A circle cannot be stretched, so the larger ground scale wins: radius 1 under scales 2
        // and 3 becomes 3.
        shape.radius = std::fabs(sphere->radius) * std::max(std::fabs(scale.x), std::fabs(scale.z));
        if (!usable(shape.radius, kLargest)) {
            problem = "its sphere is too large or not a number";
            return std::nullopt;
        }
        shape.radius = std::max(shape.radius, kSmallest);
    } else {
        problem = "its kind of collider has no ground shape";
        return std::nullopt;
    }

    // Scale, turn, then move, as WorldPose::child does. The height is dropped last, because a
    // tilted owner turns part of it into x and z.
    const b2Vec2 world2d = ground(position + rotation.rotate(scaled(center)));
    if (!usable(world2d, kFarthest)) {
        problem = "it lies too far out or not at a number";
        return std::nullopt;
    }
    const b2Rot into(-body.angle);
    // Undoes the body's place and heading: with the body at (10, 0) turned by pi/2, a world centre
    // of (10, 2) becomes (2, 0).
    shape.center = b2Mul(into, world2d - body.position);
    // A circle turning about its centre stays the same shape, as a spinning coin does.
    if (shape.kind == GroundShape::Kind::Circle) return shape;
    shape.angle = std::remainder(yawToAngle(rotation.toEuler().y) - body.angle, 2 * b2_pi);
    if (!std::isfinite(shape.angle)) {
        problem = "its heading is not a number";
        return std::nullopt;
    }
    return shape;
}

} // namespace qb
