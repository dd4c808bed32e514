/*
 * Flattens scene objects onto the ground plane as poses and collider boxes, and tells from their
 * colliders which can be touched and which stand as solids.
 */
#include "autoplay/WorldReading.h"

#include "engine/Engine.h"

#include "platform/Physics.h"

namespace qb::autoplay {
namespace {

// Climbs from the object itself through its parents, so a body on an ancestor counts as well.
bool onMovingBody(SceneObject object) {
    for (SceneObject at = object; at; at = at.parent()) {
        if (at.has<RigidBody>()) return true;
    }
    return false;
}

} // namespace

Pose poseOf(SceneObject object) {
    const Vec3 at = object.position();
    // World z becomes the second ground coordinate and height is dropped.
    return {{at.x, at.z}, object.eulerAngles().y};
}

std::optional<GroundBox> colliderBox(SceneObject object) {
    Vec3 center, size;
    if (auto* box = object.tryGet<BoxCollider>()) {
        center = box->center;
        size = box->size;
    } else if (auto* sphere = object.tryGet<SphereCollider>()) {
        center = sphere->center;
        size = {sphere->radius * 2, sphere->radius * 2, sphere->radius * 2};
    } else {
        return std::nullopt;
    }
    const Vec3 scale = Engine::current().world().worldScale(object.id());
    // The collider's centre is local, so it is scaled first, then rotated, then moved to the
    // object's position.
    const Vec3 world = object.position() + object.rotation().rotate({center.x * scale.x, center.y * scale.y, center.z * scale.z});
    // The box holds half sizes: a size of 2 at scale 3 gives 3.
    return GroundBox{{world.x, world.z}, object.eulerAngles().y, size.x * scale.x / 2, size.z * scale.z / 2};
}

bool touchable(SceneObject object) {
    if (!object || !object.activeInHierarchy()) return false;
    auto* collider = object.tryGet<Collider>();
    return collider && collider->enabled();
}

bool standingSolid(SceneObject object) {
    auto* collider = object.tryGet<Collider>();
    return collider && collider->enabled() && !collider->isTrigger && !onMovingBody(object);
}

} // namespace qb::autoplay
