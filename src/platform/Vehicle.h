#pragma once
// The vehicle package: what drives, the camera that follows it and the mobile control schemes.
// The level only switches and tunes these; the driving itself belongs to the package.
#include "platform/Component.h"

#include <string_view>

namespace qb {

// Something the player steers: a tractor, or the farmer on foot. Physics does not move it while
// its rigid body is kinematic.
class Vehicle : public Component {
public:
    float topSpeed = 8;       // metres per second
    float acceleration = 3;   // metres per second, per second
    float turnRate = 60;      // degrees per second at full steer
    std::string_view kindName() const override { return "vehicle"; }
};

// Sits on the main camera and follows the driven vehicle from behind.
class ChaseCamera : public Component {
public:
    float distance = 12;      // third-person follow distance, metres
    float height = 4;
    bool autoFocus = false;   // widens or narrows the distance so the vehicle and its tool fit the view
    std::string_view kindName() const override { return "chase"; }
};

// The on-screen driving controls; the values are the codes the menu stores.
enum class ControlScheme { Buttons = 0, SteeringWheel = 1, Tilt = 2 };

namespace VehicleControls {

// The scheme lasts for the whole run, across scenes, until another is selected.
void select(ControlScheme scheme);
ControlScheme selected();

} // namespace VehicleControls
} // namespace qb
