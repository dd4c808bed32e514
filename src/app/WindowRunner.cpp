#include "app/WindowRunner.h"

#include "frontend/Frontend.h"

#include "engine/Engine.h"

#include "sdk/vehicle/VehiclePackage.h"

namespace qb {

int runWindow(const ClassRegistry& classes, const LaunchOptions& options) {
    Engine engine(classes, engineOptions(options));
    engine.part<VehiclePackage>();   // and the physics world it drives on
    FrontendOptions window;
    window.frames = options.frames;
    window.screenshot = options.screenshot;
    return runFrontend(engine, window);
}

} // namespace qb
