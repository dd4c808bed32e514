#include "frontend/PointerRoute.h"

#include "engine/Engine.h"

#include "platform/SceneObject.h"
#include "platform/Vehicle.h"
#include "platform/VehicleInput.h"

#include <cmath>

namespace qb {
namespace {

bool finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

} // namespace

void PointerRoute::down(int finger, Vec2 point) {
    VehicleInput::touchUp(finger);
    if (!finite(point)) return;
    const auto reached = engine_.ui().hit(point);
    if (reached && SceneObject(*reached).has<DriveControl>()) VehicleInput::hold(finger, *reached, point);
}

void PointerRoute::move(int finger, Vec2 point) { VehicleInput::touchMove(finger, point); }

void PointerRoute::up(int finger, std::optional<Vec2> point) {
    VehicleInput::touchUp(finger);
    if (point && finite(*point)) engine_.click(*point);
}

} // namespace qb
