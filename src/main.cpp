// The game binary: picks the front end (window, headless, driver) and runs the engine.
#include "app/LaunchOptions.h"
#include "app/HeadlessRunner.h"
#include "app/WindowRunner.h"
#include "game/GameClasses.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    qb::LaunchOptions options;
    if (auto error = qb::parseLaunchOptions(args, options)) {
        std::fprintf(stderr, "quellbrook: %s\n%s", error->c_str(), qb::launchUsage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(qb::launchUsage().c_str(), stdout);
        return 0;
    }
    if (options.dataDir.empty()) {
        auto found = qb::findDataDir(argv[0]);
        if (!found) {
            std::fprintf(stderr, "quellbrook: cannot find the game's data folder; pass --data DIR\n");
            return 2;
        }
        options.dataDir = *found;
    }
    if (options.userDir.empty()) options.userDir = qb::defaultUserDir();

    qb::ClassRegistry classes;
    registerGameClasses(classes);
    return options.headless ? qb::runHeadless(classes, options) : qb::runWindow(classes, options);
}
