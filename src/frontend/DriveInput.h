#pragma once
// What the player's hands ask of whatever they steer, from the keyboard and a gamepad.
namespace qb {

struct DriveInput {
    float throttle = 0;   // 0..1
    float brake = 0;      // 0..1; held at a stop, it reverses
    float steer = 0;      // -1 full left .. 1 full right
    friend bool operator==(const DriveInput&, const DriveInput&) = default;
};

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
DriveInput driveInput(const DriveKeys& keys, const DrivePad& pad);

} // namespace qb
