#pragma once
// A bare Box2D world with nothing of ours in it: the still shapes all on one static body, where
// Box2D's step never walks them, one moving body made of the given shapes driven along a recorded
// path (its velocity set each step to reach the next pose), and the trigger pairs read from the
// contact list after each step, as our physics does. What it costs is the floor for the same play.
#include <box2d/box2d.h>

#include <vector>

struct BareShape {
    bool circle = false;
    b2Vec2 center{0, 0};      // in the frame of its body
    b2Vec2 halfExtents{0, 0};
    float angle = 0;
    float radius = 0;
    bool sensor = false;
};

struct BareStill {
    b2Vec2 position{0, 0};
    float angle = 0;
    BareShape shape;
};

struct BarePlay {
    std::vector<BareStill> still;
    std::vector<BareShape> body;
    std::vector<b2Transform> path;   // the body's pose after each fixed step
    float step = 0.02f;
};

struct BareRun {
    double seconds = 0;           // wall time of the steps and the contact reads
    std::size_t touches = 0;      // trigger pairs that began, so the work cannot be left out
};

BareRun runBarePath(const BarePlay& play);
