// Run by node after the web build: the game's failures are caught in the browser as on the desktop
// (a build without exception catching would end the page at the first one instead).
#include "platform/Failure.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <functional>
#include <string>

namespace {

int faults = 0;

void expect(bool ok, const char* what) {
    if (!ok) {
        std::printf("failure-check: %s\n", what);
        ++faults;
    }
}

// As the engine runs a hook: whatever escapes the policy is caught here and the frame goes on.
std::string guarded(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

} // namespace

int main() {
    int steps = 0;
    qb::catchAll([&] {
        ++steps;
        throw qb::MissingReference("the tractor is gone");
    });
    expect(steps == 1, "a declared catch-all keeps the steps done before the failure");

    std::string escaped = guarded([&] { qb::catchAllIf(false, [] { throw qb::IndexOutOfRange("child 3 of 'Road'"); }); });
    expect(escaped == "child 3 of 'Road'", "an undeclared failure reaches the engine's guard");

    escaped = guarded([] { (void)nlohmann::json::parse("{\"LevelNumber\": "); });
    expect(!escaped.empty(), "bad data is reported, not the end of the page");

    if (faults == 0) std::printf("failure-check: failures are caught\n");
    return faults == 0 ? 0 : 1;
}
