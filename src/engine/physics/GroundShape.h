#pragma once
// Where a collider lies on the ground plane, in Box2D's terms: the scene's x and z are Box2D's x
// and y, and a heading of `yaw` degrees about the up axis is a Box2D angle of -yaw radians (the
// scene turns +z towards +x, Box2D turns +x towards +y).
#include "platform/Math.h"

#include <box2d/b2_math.h>

#include <optional>
#include <string>

namespace qb {

class World;
class Collider;
struct ObjectId;

struct GroundPose {
    b2Vec2 position{0, 0};
    float angle = 0;
};

struct GroundShape {
    enum class Kind { Box, Circle };
    Kind kind = Kind::Box;
    b2Vec2 center{0, 0};       // in the frame of the body it belongs to
    b2Vec2 halfExtents{0, 0};  // box
    float angle = 0;           // box, against the body
    float radius = 0;          // circle
};

// Close enough that re-making a fixture would change nothing that matters; the poses read back
// from objects wobble in the last bits.
bool sameWithin(const GroundPose& a, const GroundPose& b);
bool sameWithin(const GroundShape& a, const GroundShape& b);

float yawToAngle(float yawDegrees);
float angleToYaw(float angle);   // 0 to 360

// An object's pose on the ground, or nothing when it lies where the world cannot hold it.
std::optional<GroundPose> groundPose(const World& world, ObjectId id);

// The collider's shape in the frame of `body`. Nothing when its numbers are unusable (not
// finite, or too large for the world); `problem` then says what.
std::optional<GroundShape> groundShape(const World& world, ObjectId owner, const Collider& collider,
                                       const GroundPose& body, std::string& problem);

} // namespace qb
