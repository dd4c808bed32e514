/*
 * Registers the ads, vehicle and service commands by handing the command table to each group in
 * turn.
 */
#include "driver/SdkCommands.h"

#include "driver/AdsCommands.h"
#include "driver/DriverCommands.h"
#include "driver/ServiceCommands.h"
#include "driver/VehicleCommands.h"

namespace qb {

void addSdkCommands(DriverCommands& commands) {
    addAdsCommands(commands);
    addVehicleCommands(commands);
    addServiceCommands(commands);
}

} // namespace qb
