// The chase camera: behind the steered vehicle at its follow distance and height, eased towards
// that place at a rate per second (so the same at any frame rate), looking at the vehicle.
#include "sdk/vehicle/VehiclePackage.h"

#include "platform/Camera.h"
#include "platform/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace qb {
namespace {

constexpr float kEasePerSecond = 4;     // closes about 98% of the gap in a second
constexpr float kSnapDistance = 25;     // a vehicle that jumps further was put there: cut to it
constexpr float kLookHeight = 1;        // looks at this point above the vehicle's origin
constexpr float kFocusMargin = 1.5f;    // room around the vehicle and its tool
constexpr float kNearest = 6, kFarthest = 60;

constexpr float kFarthestSetting = 1000;

Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
float sane(float value, float low, float fallback) {
    return std::isfinite(value) ? std::clamp(value, low, kFarthestSetting) : fallback;
}

} // namespace

void VehiclePackage::follow(double seconds) {
    const ObjectId target = steered();
    if (!target.assigned()) return;
    for (ObjectId id : cameras_) {
        SceneObject camera(id);
        if (!camera.alive() || !camera.activeInHierarchy()) continue;
        auto& chase = camera.get<ChaseCamera>();
        followWith(camera, chase, target, seconds);
    }
}

void VehiclePackage::followWith(SceneObject camera, ChaseCamera& chase, ObjectId target, double seconds) {
    SceneObject vehicle(target);
    const Vec3 at = vehicle.position();
    Follow& state = follows_[camera.id().serial];
    const bool cut = state.target != target || (at - state.lastTarget).length() > kSnapDistance;
    // Between frames (seconds 0) only a camera that has not found its vehicle moves.
    if (seconds <= 0 && !cut) return;
    const float ease = cut ? 1.0f : 1.0f - std::exp(-kEasePerSecond * static_cast<float>(seconds));
    state.target = target;
    state.lastTarget = at;

    const float wanted = chase.autoFocus ? focusDistance(camera, chase, target) : sane(chase.distance, 0, kNearest);
    const float height = sane(chase.height, -kFarthestSetting, 0);
    state.distance = cut ? wanted : state.distance + (wanted - state.distance) * ease;
    chase.distanceInUse = state.distance;

    const float heading = vehicle.eulerAngles().y * kDegToRad;
    const Vec3 behind{-std::sin(heading) * state.distance, height, -std::cos(heading) * state.distance};
    const Vec3 place = cut ? at + behind : lerp(camera.position(), at + behind, ease);
    camera.setPosition(place);

    const Vec3 look = at + Vec3{0, kLookHeight, 0} - place;
    const float across = std::sqrt(look.x * look.x + look.z * look.z);
    if (across <= 0 && look.y == 0) return;
    camera.setEulerAngles({std::atan2(-look.y, across) * kRadToDeg, std::atan2(look.x, look.z) * kRadToDeg, 0});
}

float VehiclePackage::focusDistance(SceneObject camera, const ChaseCamera& chase, ObjectId target) const {
    auto bounds = physics_.bounds(target);
    if (!bounds) return sane(chase.distance, 0, kNearest);
    const float halfWidth = (bounds->max.x - bounds->min.x) / 2;
    const float halfDepth = (bounds->max.y - bounds->min.y) / 2;
    const float radius = std::sqrt(halfWidth * halfWidth + halfDepth * halfDepth);
    const auto* lens = camera.tryGet<Camera>();
    const float fov = std::clamp(lens ? lens->fieldOfView : 60.0f, 10.0f, 150.0f) * kDegToRad;
    return std::clamp(radius * kFocusMargin / std::tan(fov / 2), kNearest, kFarthest);
}

} // namespace qb
