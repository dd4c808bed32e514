#pragma once
// Arcade driving, one fixed step at a time: no sideways sliding (the package sets the velocity
// along the heading), reverse by braking to a stop and holding the brake, and steering that
// comes round at a fixed rate per second, so it feels the same at any frame rate.
#include "platform/VehicleInput.h"

namespace qb {

struct Handling {
    float topSpeed = 8;       // metres per second
    float acceleration = 3;   // metres per second, per second
    float turnRate = 60;      // degrees per second at full steer
    bool onFoot = false;
};

// What a vehicle carries from one step to the next besides its body.
struct DriveState {
    float steer = 0;   // the steering as far as it has come round, -1..1
};

struct DriveStep {
    float speed = 0;     // along the heading, metres per second; negative backwards
    float yawRate = 0;   // degrees per second, positive turning right
};

// Out-of-range or non-numeric handling is brought into range; `speed` is the body's speed along
// its heading now.
DriveStep driveStep(Handling handling, const DriveAxes& input, float speed, DriveState& state, float seconds);

} // namespace qb
