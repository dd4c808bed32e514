#pragma once
namespace qb {

class DriverCommands;

// `analytics` and `shares`: what the analytics SDK and the Android bridge stand-ins received.
void addServiceCommands(DriverCommands& commands);

} // namespace qb
