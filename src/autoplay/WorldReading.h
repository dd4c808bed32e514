#pragma once
// What the bot sees of the world: where things stand on the ground, how big they are, and
// which of them count now (active, with their collider on).
#include "autoplay/Ground.h"

#include "platform/SceneObject.h"

#include <optional>

namespace qb::autoplay {

struct Pose {
    P2 at;
    float heading = 0;
};

Pose poseOf(SceneObject object);
// The ground box of the object's collider (a sphere as its square), if it has one.
std::optional<GroundBox> colliderBox(SceneObject object);
// Shown, with an enabled collider: still there to touch.
bool touchable(SceneObject object);
// Whether the object's collider is a solid that stands still (not a trigger, not on a moving body).
bool standingSolid(SceneObject object);

} // namespace qb::autoplay
