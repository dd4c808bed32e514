#include "driver/SdkCommands.h"

#include "driver/DriverCommands.h"
#include "driver/DriverError.h"
#include "driver/ServiceCommands.h"

namespace qb {
namespace {

CommandHandler emptyJournal(const char* key) {
    return [key](const CommandArgs& args, Answer& answer) {
        args.expectCount(0);
        answer[key] = Answer::array();
    };
}

CommandHandler notAvailable(std::string name) {
    return [name = std::move(name)](const CommandArgs&, Answer&) {
        throw DriverError(name + " is not available in this build yet");
    };
}

} // namespace

void addSdkCommands(DriverCommands& commands) {
    commands.add("ads", "ads | ads fire FORMAT EVENT [ARGS] | ads mode auto|manual", emptyJournal("calls"));
    commands.add("ads fire", "ads fire FORMAT EVENT [ARGS]", notAvailable("ads fire"));
    commands.add("ads mode", "ads mode auto|manual", notAvailable("ads mode"));
    commands.add("drive", "drive THROTTLE STEER", notAvailable("drive"));
    addServiceCommands(commands);
}

} // namespace qb
