#include "driver/AppCommands.h"

#include "driver/DriverCommands.h"

#include "engine/Engine.h"
#include "engine/PreferenceStore.h"

namespace qb {
namespace {

constexpr const char* kPrefsUsage = "prefs get KEY | prefs set KEY N | prefs del KEY | prefs keys";

} // namespace

void addAppCommands(DriverCommands& commands, Engine& engine) {
    // Bare `prefs`, or an unknown verb after it, lands here.
    commands.add("prefs", kPrefsUsage, [](const CommandArgs& args, Answer&) { args.failUsage(); });
    commands.add("prefs get", "prefs get KEY", [&](const CommandArgs& args, Answer& answer) {
        args.expectCount(1);
        answer["value"] = engine.prefs().getInt(args.word(0));
        answer["exists"] = engine.prefs().hasKey(args.word(0));
    });
    commands.add("prefs set", "prefs set KEY N", [&](const CommandArgs& args, Answer&) {
        args.expectCount(2);
        engine.prefs().setInt(args.word(0), args.int32(1));
    });
    commands.add("prefs del", "prefs del KEY", [&](const CommandArgs& args, Answer&) {
        args.expectCount(1);
        engine.prefs().deleteKey(args.word(0));
    });
    commands.add("prefs keys", "prefs keys", [&](const CommandArgs& args, Answer& answer) {
        args.expectCount(0);
        answer["keys"] = engine.prefs().keys();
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
        Answer lines = Answer::array();
        for (const LogLine& line : engine.log().takeNew()) {
            lines.push_back({{"level", line.level == LogLevel::Error ? "error" : "info"}, {"text", line.text}});
        }
        answer["lines"] = std::move(lines);
    });
    commands.add("urls", "urls", [&](const CommandArgs& args, Answer& answer) {
        args.expectCount(0);
        answer["urls"] = engine.app().openedUrls;
    });
}

} // namespace qb
