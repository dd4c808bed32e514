#pragma once
// The one road of a pointer or a finger on the canvas. Each event is hit-tested once, where it
// happens: going down on an on-screen driving control holds it until that finger lifts, and
// lifting over a button clicks it, as a button does under a finger. What a blocking panel
// covers is reached by neither. It remembers what the hand does to buttons, for the window to
// show: the buttons held down, and the options picked.
#include "frontend/PickedOptions.h"

#include "platform/Math.h"
#include "platform/SceneObject.h"

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace qb {

class Engine;

class PointerRoute {
public:
    explicit PointerRoute(Engine& engine) : engine_(engine) {}

    void down(int finger, Vec2 point);
    // A finger holding the steering wheel turns it.
    void move(int finger, Vec2 point);
    // Without a point (lifted in a bar beside the canvas) it only lets go.
    void up(int finger, std::optional<Vec2> point);

    // Told of each button going down under a finger (where a click sound can start).
    void onButtonDown(std::function<void(ObjectId)> hook) { buttonDown_ = std::move(hook); }
    std::vector<ObjectId> pressed() const;
    // The window lost the hand (focus gone): nothing stays pressed.
    void letGoOfAll() { pressed_.clear(); }
    const std::vector<ObjectId>& picked() { return picks_.shown(engine_); }

private:
    Engine& engine_;
    std::map<int, ObjectId> pressed_;   // by finger
    PickedOptions picks_;
    std::function<void(ObjectId)> buttonDown_;
};

} // namespace qb
