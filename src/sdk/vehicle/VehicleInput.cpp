// The input road: keys, fingers on the on-screen controls and tilt, summed into what the steered
// vehicle gets. A control counts only while it is shown, so a hidden one never steers.
#include "platform/VehicleInput.h"

#include "engine/Engine.h"

#include "platform/SceneObject.h"
#include "platform/Vehicle.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace qb::VehicleInput {
namespace {

constexpr float kWheelLock = 2 * std::numbers::pi_v<float> / 3;   // a third of a turn is full lock
constexpr float kTiltDeadZone = 0.08f;                              // a phone held nearly flat goes straight

struct Finger {
    int id = 0;
    ObjectId control;
    DriveControl::Role role = DriveControl::Role::Gas;
    Vec2 wheelCenter;
    float grabAngle = 0;   // where the finger took the wheel
    float turn = 0;        // -1..1
};

// Kept by the running engine: a run starts with nothing held.
struct Held {
    DriveAxes keys;
    std::vector<Finger> fingers;
    float tilt = 0;
};

Held& held() { return Engine::current().part<Held>(); }

float unit(float value, float low) { return std::isfinite(value) ? std::clamp(value, low, 1.0f) : 0.0f; }
bool finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }
float angleAround(Vec2 center, Vec2 point) { return std::atan2(point.y - center.y, point.x - center.x); }

Finger* findFinger(int id) {
    auto& fingers = held().fingers;
    auto found = std::find_if(fingers.begin(), fingers.end(), [id](const Finger& f) { return f.id == id; });
    return found == fingers.end() ? nullptr : &*found;
}

float tiltSteer(float tilt) {
    const float size = std::fabs(tilt);
    if (size <= kTiltDeadZone) return 0;
    return std::copysign((size - kTiltDeadZone) / (1 - kTiltDeadZone), tilt);
}

} // namespace

void setKeys(DriveAxes keys) {
    held().keys = {unit(keys.throttle, 0), unit(keys.brake, 0), unit(keys.steer, -1)};
}

void hold(int finger, ObjectId control, Vec2 point) {
    touchUp(finger);
    if (!finite(point) || !SceneObject(control).alive()) return;
    const auto* drive = SceneObject(control).tryGet<DriveControl>();
    if (!drive) return;
    const Vec2 center = Engine::current().ui().rectOf(control).center();
    Finger taken{.id = finger, .control = control, .role = drive->role, .wheelCenter = center,
                 .grabAngle = angleAround(center, point), .turn = 0};
    held().fingers.push_back(taken);
}

void touchMove(int finger, Vec2 point) {
    Finger* moving = findFinger(finger);
    if (!moving || moving->role != DriveControl::Role::Wheel || !finite(point)) return;
    // On the canvas y points down, so dragging clockwise turns right.
    const float turned = std::remainder(angleAround(moving->wheelCenter, point) - moving->grabAngle, 2 * std::numbers::pi_v<float>);
    moving->turn = std::clamp(turned / kWheelLock, -1.0f, 1.0f);
}

void touchUp(int finger) {
    std::erase_if(held().fingers, [finger](const Finger& f) { return f.id == finger; });
}

void setTilt(float tilt) { held().tilt = unit(tilt, -1); }

void release() { held() = Held{}; }

DriveAxes current() {
    const Held& now = held();
    DriveAxes out = now.keys;
    float touchSteer = 0;
    bool touchSteers = false;
    for (const Finger& finger : now.fingers) {
        SceneObject control(finger.control);
        if (!control.alive() || !control.activeInHierarchy()) continue;
        switch (finger.role) {
        case DriveControl::Role::Gas: out.throttle = 1; break;
        case DriveControl::Role::Brake: out.brake = 1; break;
        case DriveControl::Role::Left: touchSteer -= 1; touchSteers = true; break;
        case DriveControl::Role::Right: touchSteer += 1; touchSteers = true; break;
        case DriveControl::Role::Wheel: touchSteer += finger.turn; touchSteers = true; break;
        }
    }
    // Keys and the pad win; tilt steers only when nothing else does.
    if (out.steer == 0) {
        if (touchSteers) {
            out.steer = std::clamp(touchSteer, -1.0f, 1.0f);
        } else if (VehicleControls::selected() == ControlScheme::Tilt) {
            out.steer = tiltSteer(now.tilt);
        }
    }
    return out;
}

bool anyHeld() {
    if (current() != DriveAxes{}) return true;
    return std::ranges::any_of(held().fingers, [](const Finger& finger) {
        SceneObject control(finger.control);
        return control.alive() && control.activeInHierarchy();
    });
}

float wheelTurn() {
    for (const Finger& finger : held().fingers) {
        if (finger.role == DriveControl::Role::Wheel) return finger.turn;
    }
    return 0;
}

} // namespace qb::VehicleInput
