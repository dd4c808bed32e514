/*
 * Routes each finger either to a driving control or to a button. down() hit-tests the point and
 * records what it reached, move() feeds the held control, and up() releases the finger before it
 * hit-tests again for a click.
 */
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
    // A repeated press of one finger drops its former hold first, even if the new point reaches
    // nothing.
    VehicleInput::touchUp(finger);
    pressed_.erase(finger);
    if (!finite(point)) return;
    const auto reached = engine_.ui().hit(point);
    if (!reached) return;
    if (SceneObject(*reached).has<DriveControl>()) {
        VehicleInput::hold(finger, *reached, point);
        return;
    }
    pressed_[finger] = *reached;
    if (buttonDown_) buttonDown_(*reached);
}

std::vector<ObjectId> PointerRoute::pressed() const {
    std::vector<ObjectId> out;
    for (const auto& [finger, button] : pressed_) out.push_back(button);
    return out;
}

void PointerRoute::move(int finger, Vec2 point) { VehicleInput::touchMove(finger, point); }

void PointerRoute::up(int finger, std::optional<Vec2> point) {
    VehicleInput::touchUp(finger);
    pressed_.erase(finger);
    if (!point || !finite(*point)) return;
    // The lifting point alone decides the click: going down on one button and lifting over another
    // presses the second.
    const auto reached = engine_.ui().hit(*point);
    if (!reached) return;
    picks_.clicked(engine_, *reached);
    engine_.press(*reached);
}

} // namespace qb
