#pragma once
// The vehicle package: what drives, the camera that follows it, the mobile control schemes and
// the on-screen controls they show. The level only switches and tunes these; the driving itself
// belongs to the package.
#include "platform/Component.h"

#include <string_view>

namespace qb {

// Something the player steers, on an object with a rigid body: a tractor, or the farmer on
// foot. Physics does not move it while its rigid body is kinematic.
//
// A Vehicle on a child of the driven object is the handling of that model (the garage's
// tractors share one body): while the child is active it replaces the driven object's own.
class Vehicle : public Component {
public:
    float topSpeed = 8;       // metres per second
    float acceleration = 3;   // metres per second, per second
    float turnRate = 60;      // degrees per second at full steer
    float mass = 0;           // kilograms; 0 keeps the rigid body's
    bool onFoot = false;      // walks: turns on the spot and stops at once
    static constexpr std::string_view kKind = "vehicle";
    std::string_view kindName() const override { return kKind; }
};

// Sits on the main camera and follows the steered vehicle from behind. The package moves the
// camera's own object, so its position and rotation are the view.
class ChaseCamera : public Component {
public:
    float distance = 12;      // third-person follow distance, metres
    float height = 4;
    bool autoFocus = false;   // widens or narrows the distance so the vehicle and its tool fit the view
    float distanceInUse = 0;  // what the camera keeps now: `distance`, or the auto-focus one
    static constexpr std::string_view kKind = "chase";
    std::string_view kindName() const override { return kKind; }
};

// The on-screen driving controls; the values are the codes the menu stores.
enum class ControlScheme { Buttons = 0, SteeringWheel = 1, Tilt = 2 };

// An on-screen control a finger holds. The scheme decides which are shown: gas and brake
// always, left and right under Buttons, the wheel under SteeringWheel; tilt shows neither.
// `anyScheme` controls (the farmer's panel) are shown whatever the scheme.
class DriveControl : public Component {
public:
    enum class Role { Gas, Brake, Left, Right, Wheel };
    Role role = Role::Gas;
    bool anyScheme = false;
    static constexpr std::string_view kKind = "drivecontrol";
    std::string_view kindName() const override { return kKind; }
};

namespace VehicleControls {

// The scheme lasts for the whole run, across scenes, until another is selected.
void select(ControlScheme scheme);
ControlScheme selected();
// Whether the scheme shows this control.
bool shows(ControlScheme scheme, const DriveControl& control);

} // namespace VehicleControls
} // namespace qb
