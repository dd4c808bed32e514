#pragma once
namespace qb {

class DriverCommands;

// The commands of the SDK stand-ins (analytics, ads, shares, vehicle input). Until a stand-in
// lands, its commands answer empty journals or "not available"; each stand-in replaces its
// rows from here with its own.
void addSdkCommands(DriverCommands& commands);

} // namespace qb
