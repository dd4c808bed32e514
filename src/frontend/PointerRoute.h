#pragma once
// The one road of a pointer or a finger on the canvas. Each event is hit-tested once, where it
// happens: going down on an on-screen driving control holds it until that finger lifts, and
// lifting over a button clicks it, as a button does under a finger. What a blocking panel
// covers is reached by neither.
#include "platform/Math.h"

#include <optional>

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

private:
    Engine& engine_;
};

} // namespace qb
