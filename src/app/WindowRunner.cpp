#include "app/WindowRunner.h"

#include "app/LevelOpening.h"
#include "app/PacedWindow.h"
#include "autoplay/Autoplay.h"
#include "frontend/Frontend.h"
#include "frontend/RefusalWindow.h"

#include "engine/Engine.h"
#include "engine/PreferenceStore.h"

#include "sdk/vehicle/VehiclePackage.h"

#include <SDL.h>

#include <cstdio>
#include <iostream>
#include <string>

namespace qb {

int runWindow(const ClassRegistry& classes, const LaunchOptions& options) {
    Engine engine(classes, engineOptions(options));
    engine.part<VehiclePackage>();   // and the physics world it drives on
    FrontendOptions window;
    window.frames = options.frames;
    window.screenshot = options.screenshot;
    window.speed = options.speed;
    // The built-in player does not close ads; the SDK does, as it does headless.
    window.playerClosesAds = !options.autoplay;
    if (options.playLevel) {
        openLevelAtOnce(engine, *options.playLevel);
        window.loadFirstScene = false;
    }
    if (options.paced) {
        PacedWindow paced(engine, std::cin, std::cout, window.width, window.height, static_cast<int>(options.speed));
        window.pace = [&paced] { return paced.next(); };
        return runFrontend(engine, window);
    }
    if (!options.autoplay) return runFrontend(engine, window);
    // The bot plays at the window's own pace, so a person can watch it.
    autoplay::Autoplay player(engine, options.plan, [](const std::string& line) {
        std::fputs((line + "\n").c_str(), stdout);
        std::fflush(stdout);
    });
    const int status = runFrontend(engine, window);
    return status != 0 ? status : player.exitStatus();
}

// A window of the game's own, in its look, which any display can show; the system's message box
// only where that window cannot open. Without a display there is only stderr, which has the text.
void showRefusal(const std::string& message) {
    constexpr const char* kTitle = "Quellbrook cannot start";
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "quellbrook: no display to show it on: %s\n", SDL_GetError());
        return;
    }
    if (auto error = showRefusalWindow(kTitle, message); !error.empty()) {
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kTitle, message.c_str(), nullptr) != 0) {
            std::fprintf(stderr, "quellbrook: %s; no message box either: %s\n", error.c_str(), SDL_GetError());
        }
    }
    SDL_Quit();
}

} // namespace qb
