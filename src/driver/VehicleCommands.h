#pragma once
namespace qb {

class DriverCommands;

// `drive THROTTLE STEER`: holds the vehicle inputs through the same road as the keyboard.
void addVehicleCommands(DriverCommands& commands);

} // namespace qb
