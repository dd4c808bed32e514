// Stand-in for the vehicle package's control settings: it only remembers the scheme. The
// on-screen controls that each scheme shows arrive with the driving.
#include "platform/Vehicle.h"

namespace qb::VehicleControls {
namespace {

ControlScheme current = ControlScheme::Buttons;

} // namespace

void select(ControlScheme scheme) { current = scheme; }
ControlScheme selected() { return current; }

} // namespace qb::VehicleControls
