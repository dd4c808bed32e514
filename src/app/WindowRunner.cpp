#include "app/WindowRunner.h"

#include "frontend/Frontend.h"

#include "engine/Engine.h"
#include "engine/physics/PhysicsWorld.h"

#include "sdk/vehicle/VehiclePackage.h"

#include <SDL.h>

namespace qb {

int runWindow(const ClassRegistry& classes, const LaunchOptions& options) {
    Engine engine(classes, engineOptions(options));
    PhysicsWorld physics(engine);
    VehiclePackage vehicles(engine, physics);
    FrontendOptions window;
    window.frames = options.frames;
    window.screenshot = options.screenshot;
    return runFrontend(engine, window);
}

void showRefusal(const std::string& message) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Quellbrook cannot start", message.c_str(), nullptr);
}

} // namespace qb
