#pragma once
// What the keyboard and a gamepad ask of whatever the player steers; the window hands it to
// VehicleInput::setKeys every frame.
#include "platform/VehicleInput.h"

namespace qb {

struct DriveKeys {
    bool forward = false;    // up arrow or W
    bool backward = false;   // down arrow or S
    bool left = false;       // left arrow or A
    bool right = false;      // right arrow or D
};

struct DrivePad {
    float stickX = 0;          // -1..1, as the axis reads
    float leftTrigger = 0;     // 0..1
    float rightTrigger = 0;    // 0..1
};

// Keys give full deflection and win over the pad on the same control; the stick has a dead
// zone so that a resting pad does not creep.
DriveAxes driveAxes(const DriveKeys& keys, const DrivePad& pad);

} // namespace qb
