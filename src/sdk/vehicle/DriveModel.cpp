#include "sdk/vehicle/DriveModel.h"

#include <algorithm>
#include <cmath>

namespace qb {
namespace {

constexpr float kReverseShare = 0.4f;    // of the top speed
constexpr float kBrakeFactor = 2.5f;     // braking is this much stronger than accelerating
constexpr float kCoastFactor = 0.6f;     // rolling to a stop with nothing pressed
constexpr float kStopped = 0.05f;        // slower than this counts as standing
constexpr float kSteerPerSecond = 4;     // from straight to full lock in a quarter second
constexpr float kFullTurnSpeed = 3;      // a tractor turns fully only from this speed up
constexpr float kFastest = 60, kQuickest = 100, kSharpest = 720;

float sane(float value, float most) { return std::isfinite(value) ? std::clamp(value, 0.0f, most) : 0.0f; }
float unit(float value, float low) { return std::isfinite(value) ? std::clamp(value, low, 1.0f) : 0.0f; }

float approach(float value, float target, float by) {
    return value < target ? std::min(value + by, target) : std::max(value - by, target);
}

// Where the speed heads and how quickly, for what is pressed.
void speedTarget(const Handling& h, float gas, float brake, float speed, float& target, float& rate) {
    const float reverseTop = h.topSpeed * kReverseShare;
    const float braking = h.acceleration * kBrakeFactor;
    const float coasting = h.acceleration * kCoastFactor;
    if (h.onFoot) {
        target = gas * h.topSpeed - brake * reverseTop;
        rate = h.acceleration;
    } else if (gas > brake) {
        target = speed < -kStopped ? 0 : gas * h.topSpeed;
        rate = speed < -kStopped ? braking : (speed > target ? coasting : h.acceleration);
    } else if (brake > 0) {
        // Braking to a stop first; only a standing vehicle goes backwards.
        target = speed > kStopped ? 0 : -brake * reverseTop;
        rate = speed > kStopped ? braking * brake : (speed < target ? coasting : h.acceleration);
    } else {
        target = 0;
        rate = coasting;
    }
}

} // namespace

DriveStep driveStep(Handling h, const DriveAxes& input, float speed, DriveState& state, float seconds) {
    h.topSpeed = sane(h.topSpeed, kFastest);
    h.acceleration = sane(h.acceleration, kQuickest);
    h.turnRate = sane(h.turnRate, kSharpest);
    if (!std::isfinite(speed)) speed = 0;
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    if (!std::isfinite(state.steer)) state.steer = 0;

    float target = 0, rate = 0;
    speedTarget(h, unit(input.throttle, 0), unit(input.brake, 0), speed, target, rate);
    DriveStep out;
    out.speed = approach(speed, target, rate * seconds);

    state.steer = approach(state.steer, unit(input.steer, -1), kSteerPerSecond * seconds);
    // A tractor turns with its wheels rolling, and backwards the nose swings the other way.
    const float grip = h.onFoot ? 1.0f : std::min(std::fabs(out.speed) / kFullTurnSpeed, 1.0f);
    const float direction = !h.onFoot && out.speed < 0 ? -1.0f : 1.0f;
    out.yawRate = state.steer * h.turnRate * grip * direction;
    return out;
}

} // namespace qb
