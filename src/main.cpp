// The game binary: picks the front end (window, headless, driver) and runs the engine.
#include "app/LaunchOptions.h"
#include "app/HeadlessRunner.h"
#include "app/WindowRunner.h"
#include "engine/PlayerFolderLock.h"
#include "game/GameClasses.h"

#include <csignal>
#include <filesystem>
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
        // The program's own file, wherever it was started from (argv[0] may be a bare name found on PATH).
        std::error_code unknown;
        const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", unknown);
        auto found = qb::findDataDir(unknown ? std::filesystem::path(argv[0]) : self);
        if (!found) {
            std::fprintf(stderr, "quellbrook: cannot find the game's data folder; pass --data DIR\n");
            return 2;
        }
        options.dataDir = *found;
    }
    if (options.userDir.empty()) options.userDir = qb::defaultUserDir();
    // Two games on one folder would each save from their own copy of the progress.
    const qb::PlayerFolderLock folderLock = qb::PlayerFolderLock::acquire(options.userDir);
    if (folderLock.refused()) {
        std::fprintf(stderr, "quellbrook: %s\n", folderLock.refusal().c_str());
        if (!options.headless) qb::showRefusal(folderLock.refusal());
        return 1;
    }
    // A write past the file-size limit fails like one on a full disk, and the store retries it.
    std::signal(SIGXFSZ, SIG_IGN);

    qb::ClassRegistry classes;
    registerGameClasses(classes);
    return options.headless ? qb::runHeadless(classes, options) : qb::runWindow(classes, options);
}
