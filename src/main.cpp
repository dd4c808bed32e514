// The game binary: picks the front end (window, headless, driver) and runs the engine.
#include "app/LaunchOptions.h"
#include "app/HeadlessRunner.h"
#include "app/WindowModule.h"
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
    // The program's own file, wherever it was started from (argv[0] may be a bare name found on PATH).
    std::error_code unknown;
    std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", unknown);
    if (unknown) binary = argv[0];
    if (options.dataDir.empty()) {
        auto found = qb::findDataDir(binary);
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
        if (options.headless) return 1;
        std::string noWindow;
        if (const qb::WindowEntry* window = qb::openWindowModule(binary, noWindow)) {
            window->showRefusal(folderLock.refusal());
        } else {
            std::fprintf(stderr, "quellbrook: no window to say it in: %s\n", noWindow.c_str());
        }
        return 1;
    }
    // A write past the file-size limit fails like one on a full disk, and the store retries it.
    std::signal(SIGXFSZ, SIG_IGN);

    qb::ClassRegistry classes;
    registerGameClasses(classes);
    if (options.headless) return qb::runHeadless(classes, options);
    std::string noWindow;
    const qb::WindowEntry* window = qb::openWindowModule(binary, noWindow);
    if (!window) {
        std::fprintf(stderr, "quellbrook: cannot open the window: %s\n", noWindow.c_str());
        return 1;
    }
    return window->run(classes, options);
}
