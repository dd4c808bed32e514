#pragma once
// Holds the controls the way a player does to take the driven body along a path: steering
// toward a point a little further along it, easing off for sharp turns and for the end.
#include "autoplay/Ground.h"
#include "autoplay/WorldReading.h"

#include "platform/VehicleInput.h"

#include <vector>

namespace qb::autoplay {

enum class Gear { Forward, Reverse };

struct Limits {
    float topSpeed = 8;
    float reverseSpeed = 3;
    float braking = 7;     // metres per second, per second
    float turnRate = 60;   // degrees per second at full steer
};

class Pilot {
public:
    // Along `path` (its first point is where the body is) in that gear, to a stand at its end.
    void follow(std::vector<P2> path, Gear gear, float cruise = 1e9f);
    // Full lock in that gear until the body faces `heading` (a turn on the spot for one on foot).
    void turn(float heading, Gear gear);
    void stop() {
        path_.clear();
        turning_ = false;
    }
    bool done() const { return path_.empty() && !turning_; }
    Gear gear() const { return gear_; }
    // How far along the path is still to go.
    float remaining() const { return remaining_; }
    // The controls for now, from the body's pose and its speed along its heading.
    DriveAxes steer(const Pose& pose, float speed, const Limits& limits);

private:
    P2 lookAhead(P2 at, float ahead);
    // The speed to be at now so that the corners just ahead can be driven round within their cut.
    float cornerSpeed(P2 at, const Limits& limits) const;
    DriveAxes turnStep(const Pose& pose, float speed, const Limits& limits);
    DriveAxes pedals(float wanted, float speed, float top) const;

    std::vector<P2> path_;
    std::size_t leg_ = 0;   // the piece of the path the body is on
    Gear gear_ = Gear::Forward;
    float cruise_ = 1e9f;
    float remaining_ = 0;
    bool turning_ = false;
    float turnTo_ = 0;
};

} // namespace qb::autoplay
