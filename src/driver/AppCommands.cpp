/*
 * Registers the driver commands for preferences, the online flag, focus, the log and opened
 * addresses. Handlers hold a reference to the engine, so it must outlive the command table. Each
 * working handler checks its word count first and parses its arguments before it changes the
 * engine, so a refused line leaves the state as it was. Commands that only change something add no
 * member to the answer.
 */
#include "driver/AppCommands.h"

#include "driver/DriverCommands.h"
#include "driver/DriverError.h"

#include "engine/Engine.h"
#include "engine/PreferenceStore.h"

namespace qb {
namespace {

constexpr const char* kPrefsUsage = "prefs get KEY | prefs set KEY N | prefs del KEY | prefs keys";
// The game's own keys are a dozen bytes; a long one is a mistake or an attack on the store.
constexpr std::size_t kMaxKeyBytes = 256;

// Returns a reference into `args`, valid only while `args` lives. A key of 256 bytes passes and
// one of 257 is refused.
const std::string& prefKey(const CommandArgs& args) {
    const std::string& key = args.word(0);
    if (key.size() > kMaxKeyBytes)
        throw DriverError("a preference key is at most " + std::to_string(kMaxKeyBytes) + " bytes; this one has " +
                          std::to_string(key.size()));
    return key;
}

} // namespace

void addAppCommands(DriverCommands& commands, Engine& engine) {
    // Bare `prefs`, or an unknown verb after it, lands here.
    commands.add("prefs", kPrefsUsage, [](const CommandArgs& args, Answer&) { args.failUsage(); });
    commands.add("prefs get", "prefs get KEY", [&](const CommandArgs& args, Answer& answer) {
        args.expectCount(1);
        // "exists" lets the caller tell a stored number from what getInt gives for a missing key.
        answer.add("value", engine.prefs().getInt(prefKey(args))).add("exists", engine.prefs().hasKey(prefKey(args)));
    });
    commands.add("prefs set", "prefs set KEY N", [&](const CommandArgs& args, Answer&) {
        args.expectCount(2);
        // Both arguments are evaluated before setInt runs, so a bad key or number stores nothing.
        engine.prefs().setInt(prefKey(args), args.int32(1));
    });
    commands.add("prefs del", "prefs del KEY", [&](const CommandArgs& args, Answer&) {
        args.expectCount(1);
        engine.prefs().deleteKey(prefKey(args));
    });
    commands.add("prefs keys", "prefs keys", [&](const CommandArgs& args, Answer& answer) {
        args.expectCount(0);
        answer.list("keys", engine.prefs().keys());
    });
    commands.add("net", "net on|off", [&](const CommandArgs& args, Answer&) {
        args.expectCount(1);
        engine.app().online = args.onOff(0);
    });
    commands.add("focus", "focus on|off", [&](const CommandArgs& args, Answer&) {
        args.expectCount(1);
        engine.setFocus(args.onOff(0));
    });
    commands.add("log", "log", [&](const CommandArgs& args, Answer& answer) {
        args.expectCount(0);
        answer.key("lines").openList();
        for (const LogLine& line : engine.log().takeNew()) {
            // Any level other than Error is shown as "info".
            answer.openObject().add("level", line.level == LogLevel::Error ? "error" : "info").add("text", line.text).closeObject();
        }
        answer.closeList();
    });
    commands.add("urls", "urls", [&](const CommandArgs& args, Answer& answer) {
        args.expectCount(0);
        answer.list("urls", engine.app().openedUrls);
    });
}

} // namespace qb
