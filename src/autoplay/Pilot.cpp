#include "autoplay/Pilot.h"

#include <algorithm>
#include <cmath>

namespace qb::autoplay {
namespace {

// The point aimed at lies further ahead the faster the body goes: slow, it keeps close to the
// path round a corner; fast, it does not weave.
constexpr float kLookAheadLeast = 1.8f, kLookAheadMost = 3.5f, kLookAheadPerSpeed = 0.45f;
constexpr float kArrived = 0.35f;   // metres short of the end that count as there
constexpr float kCornerCut = 0.5f;  // metres a corner of the path may be cut on the inside
constexpr float kCornerSpeed = 1.5f;
constexpr float kCornersAhead = 12; // metres ahead that corners are slowed for

// Where `at` falls on the piece a..b, 0..1.
float projection(P2 a, P2 b, P2 at) {
    const P2 ab = b - a;
    const float l2 = ab.dot(ab);
    return l2 < 1e-6f ? 1.0f : std::clamp((at - a).dot(ab) / l2, 0.0f, 1.0f);
}

} // namespace

void Pilot::turn(float heading, Gear gear) {
    path_.clear();
    turning_ = true;
    turnTo_ = heading;
    gear_ = gear;
}

void Pilot::follow(std::vector<P2> path, Gear gear, float cruise) {
    turning_ = false;
    path_ = std::move(path);
    if (path_.size() < 2) path_.clear();
    leg_ = 0;
    gear_ = gear;
    cruise_ = cruise;
    remaining_ = 0;
}

P2 Pilot::lookAhead(P2 at, float ahead) {
    // Move on to the next piece once the body is past the end of this one.
    while (leg_ + 2 < path_.size() && projection(path_[leg_], path_[leg_ + 1], at) >= 1.0f) ++leg_;
    const float t = projection(path_[leg_], path_[leg_ + 1], at);
    P2 point = path_[leg_] + (path_[leg_ + 1] - path_[leg_]) * t;
    remaining_ = distance(point, path_[leg_ + 1]);
    for (std::size_t k = leg_ + 2; k < path_.size(); ++k) remaining_ += distance(path_[k - 1], path_[k]);
    // Off the line, the body aims at a point on it; the end is the last point there is.
    float left = ahead;
    for (std::size_t k = leg_ + 1; k < path_.size(); ++k) {
        const float piece = distance(point, path_[k]);
        if (piece >= left) return point + (path_[k] - point).unit() * left;
        left -= piece;
        point = path_[k];
    }
    return path_.back();
}

float Pilot::cornerSpeed(P2 at, const Limits& limits) const {
    float out = 1e9f;
    float ahead = distance(at, path_[leg_ + 1]);
    for (std::size_t k = leg_ + 1; k + 1 < path_.size() && ahead < kCornersAhead; ++k) {
        const P2 in = (path_[k] - path_[k - 1]).unit(), onward = (path_[k + 1] - path_[k]).unit();
        const float half = std::acos(std::clamp(in.dot(onward), -1.0f, 1.0f)) / 2;
        // The widest circle through the corner that stays within the cut, driven at full lock.
        const float bulge = 1 / std::max(std::cos(half), 1e-3f) - 1;
        const float radius = bulge > 1e-4f ? kCornerCut / bulge : 1e9f;
        const float atCorner = std::max(kCornerSpeed, radius * limits.turnRate / kRadToDeg);
        out = std::min(out, std::sqrt(atCorner * atCorner + 2 * limits.braking * 0.6f * ahead));
        ahead += distance(path_[k], path_[k + 1]);
    }
    return out;
}

DriveAxes Pilot::pedals(float wanted, float speed, float top) const {
    const float travel = gear_ == Gear::Forward ? 1.0f : -1.0f;
    const float forwardSpeed = speed * travel;
    DriveAxes out;
    if (forwardSpeed > wanted + 0.5f) {
        // Slowing: the pedal of the other way of travel, let go before it would turn the body round.
        (gear_ == Gear::Forward ? out.brake : out.throttle) = std::clamp((forwardSpeed - wanted) / 3.0f, 0.2f, 1.0f);
    } else {
        // How far a pedal is held is the speed it takes the body to.
        (gear_ == Gear::Forward ? out.throttle : out.brake) = std::clamp(wanted / std::max(top, 0.1f), 0.0f, 1.0f);
    }
    return out;
}

DriveAxes Pilot::turnStep(const Pose& pose, float speed, const Limits& limits) {
    const float error = wrapDegrees(turnTo_ - pose.heading);
    if (std::fabs(error) < 6) {
        turning_ = false;
        return {};
    }
    const float travel = gear_ == Gear::Forward ? 1.0f : -1.0f;
    DriveAxes out = pedals(std::fabs(error) < 20 ? 1.5f : 3.0f, speed, gear_ == Gear::Forward ? limits.topSpeed : limits.reverseSpeed);
    out.steer = (error > 0 ? 1.0f : -1.0f) * travel;
    return out;
}

DriveAxes Pilot::steer(const Pose& pose, float speed, const Limits& limits) {
    if (turning_) return turnStep(pose, speed, limits);
    if (path_.empty()) return {};
    const P2 aim = lookAhead(pose.at, std::clamp(std::fabs(speed) * kLookAheadPerSpeed, kLookAheadLeast, kLookAheadMost));
    const P2 end = path_.back();
    const P2 along = facing(pose.heading);
    // The end is passed when it lies behind the way of travel.
    const float travel = gear_ == Gear::Forward ? 1.0f : -1.0f;
    const float endAhead = (end - pose.at).dot(along) * travel;
    if (distance(pose.at, end) < kArrived || (remaining_ < 1.0f && endAhead < 0)) {
        path_.clear();
        return {.throttle = 0, .brake = 0, .steer = 0};
    }
    const float moving = pose.heading + (gear_ == Gear::Forward ? 0.0f : 180.0f);
    const float error = wrapDegrees(headingOf(aim - pose.at) - moving);
    // Backwards the nose swings the other way, so the wheel turns against the error.
    const float steer = std::clamp(error / 25.0f, -1.0f, 1.0f) * travel;

    const float top = gear_ == Gear::Forward ? limits.topSpeed : limits.reverseSpeed;
    float wanted = std::min({top, cruise_, std::sqrt(2 * limits.braking * 0.6f * std::max(0.0f, remaining_ - 0.2f)) + 0.6f,
                             cornerSpeed(pose.at, limits)});
    // Slow for a sharp turn, so the turn comes round before the path runs away.
    const float sharp = std::fabs(error);
    if (sharp > 20) wanted = std::min(wanted, std::max(2.0f, top * (1.0f - (sharp - 20) / 90.0f)));
    DriveAxes out = pedals(wanted, speed, top);
    out.steer = steer;
    return out;
}

} // namespace qb::autoplay
