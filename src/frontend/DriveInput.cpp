/*
 * Merges keys and gamepad into throttle, brake and steering.
 */
#include "frontend/DriveInput.h"

#include <algorithm>
#include <cmath>

namespace qb {
namespace {

constexpr float kDeadZone = 0.18f;

// std::clamp would let NaN through, so non-finite readings become 0.
float sane(float value, float low) { return std::isfinite(value) ? std::clamp(value, low, 1.0f) : 0.0f; }

float outsideDeadZone(float axis) {
    float magnitude = std::fabs(axis);
    if (magnitude <= kDeadZone) return 0;
    // Rescaled to start from 0 at the zone's edge: 0.59 gives 0.5.
    return std::copysign((magnitude - kDeadZone) / (1 - kDeadZone), axis);
}

} // namespace

DriveAxes driveAxes(const DriveKeys& keys, const DrivePad& pad) {
    DriveAxes out;
    out.throttle = keys.forward ? 1.0f : sane(pad.rightTrigger, 0);
    out.brake = keys.backward ? 1.0f : sane(pad.leftTrigger, 0);
    if (keys.left != keys.right) {
        out.steer = keys.left ? -1.0f : 1.0f;
    } else if (!keys.left) {
        out.steer = outsideDeadZone(sane(pad.stickX, -1));
    }
    return out;
}

} // namespace qb
