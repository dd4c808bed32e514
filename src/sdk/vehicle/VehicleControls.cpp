// The control scheme for the whole run, and which on-screen controls each one shows.
#include "platform/Vehicle.h"

#include "engine/Engine.h"

namespace qb::VehicleControls {
namespace {

// Kept by the running engine, so a run starts with buttons.
struct SelectedScheme {
    ControlScheme scheme = ControlScheme::Buttons;
};

ControlScheme& current() { return Engine::current().part<SelectedScheme>().scheme; }

} // namespace

void select(ControlScheme scheme) { current() = scheme; }
ControlScheme selected() { return current(); }

bool shows(ControlScheme scheme, const DriveControl& control) {
    if (control.anyScheme) return true;
    switch (control.role) {
    case DriveControl::Role::Gas:
    case DriveControl::Role::Brake: return true;
    case DriveControl::Role::Left:
    case DriveControl::Role::Right: return scheme == ControlScheme::Buttons;
    case DriveControl::Role::Wheel: return scheme == ControlScheme::SteeringWheel;
    }
    return false;
}

} // namespace qb::VehicleControls
