/*
 * Holds throttle, brake and steering at the values of one command and answers the name of the
 * vehicle being steered. Both words are read before the input is set, so a bad one leaves the held
 * keys as they were.
 */
#include "driver/VehicleCommands.h"

#include "driver/DriverCommands.h"
#include "driver/DriverError.h"

#include "platform/SceneObject.h"
#include "platform/VehicleInput.h"

#include "sdk/StandInControls.h"

#include <algorithm>

namespace qb {
namespace {

float unitWord(const CommandArgs& args, std::size_t index, const char* name) {
    const double value = args.number(index);
    if (value < -1 || value > 1) throw DriverError(std::string(name) + " must be from -1 to 1, not '" + args.word(index) + "'");
    return static_cast<float>(value);
}

// A throttle of -0.4 is held as 0 on the first key and 0.4 on the second, and 0.4 the other way
// round, so the two are not pressed together.
void drive(const CommandArgs& args, Answer& answer) {
    args.expectCount(2);
    const float throttle = unitWord(args, 0, "THROTTLE");
    const float steer = unitWord(args, 1, "STEER");
    // Backwards on the throttle is the brake, which reverses once the vehicle stands.
    VehicleInput::setKeys({std::max(throttle, 0.0f), std::max(-throttle, 0.0f), steer});
    VehiclePackageControls* package = vehiclePackageControls();
    // Without a package the id stays unassigned, which is answered as null.
    const ObjectId steered = package ? package->steered() : ObjectId{};
    answer.key("steering");
    if (steered.assigned()) answer.value(SceneObject(steered).name());
    else answer.null();
}

} // namespace

void addVehicleCommands(DriverCommands& commands) {
    // Nothing held over from before the driver started.
    VehicleInput::release();
    commands.add("drive", "drive THROTTLE STEER", drive);
}

} // namespace qb
