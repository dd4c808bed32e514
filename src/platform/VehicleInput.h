#pragma once
// The one road from the player's hands to the vehicle package. The front end feeds the keyboard,
// gamepad, touches and the motion sensor in here; the driver's `drive` feeds the keys. Whatever
// the player steers at that moment (the farmer on foot, or the vehicle) gets the result.
#include "platform/Math.h"
#include "platform/ObjectId.h"

namespace qb {

struct DriveAxes {
    float throttle = 0;   // 0..1
    float brake = 0;      // 0..1; held at a stop, it reverses
    float steer = 0;      // -1 full left .. 1 full right
    friend bool operator==(const DriveAxes&, const DriveAxes&) = default;
};

namespace VehicleInput {

// Keyboard and gamepad as held now (out-of-range values are clamped, non-numbers count as 0).
// They work under every scheme, and their steering wins over the on-screen controls and tilt.
void setKeys(DriveAxes keys);

// Fingers on the 1920x1080 canvas of the running engine. A finger that went down at `point`
// on a shown on-screen control (the window's pointer route finds which) holds it until up;
// moving a finger that holds the steering wheel turns it.
void hold(int finger, ObjectId control, Vec2 point);
void touchMove(int finger, Vec2 point);
void touchUp(int finger);

// The motion sensor's sideways tilt, -1 (full left) .. 1; it steers under the tilt scheme only.
void setTilt(float tilt);

// Lets go of everything: keys, fingers and tilt.
void release();

// What the steered vehicle gets now.
DriveAxes current();
// Whether the player drives at all now: a key or the pad, a finger on a shown on-screen control
// (a wheel held still too), or tilt past its dead zone.
bool anyHeld();
// How far the held steering wheel is turned, -1..1 (0 when no finger holds it), for drawing it.
float wheelTurn();

} // namespace VehicleInput
} // namespace qb
