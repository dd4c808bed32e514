#pragma once
namespace qb {

class DriverCommands;

// `ads`, `ads fire FORMAT EVENT [ARGS]` and `ads mode auto|manual`: the ads SDK stand-in's
// journal, its events on demand, and its mode (manual from the driver's start).
void addAdsCommands(DriverCommands& commands);

} // namespace qb
