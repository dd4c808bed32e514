/*
 * Moves every vehicle body before each physics step and keeps the chase cameras and on-screen
 * controls in line with it. World callbacks maintain the lists of cameras and controls and mark
 * the vehicle list stale, while that list itself is rebuilt from the physics bodies when next
 * asked for. In beforeStep one steered vehicle gets the player's input and the rest get none;
 * driveStep turns that into a speed and a turn rate, which go back to the body. The cameras follow
 * after the step, when the bodies have their new places, and once more at the start of a frame.
 */
#include "sdk/vehicle/VehiclePackage.h"

#include "platform/SceneObject.h"
#include "platform/Physics.h"
#include "platform/VehicleInput.h"

#include <algorithm>
#include <cmath>

namespace qb {
namespace {

// Heading 0 points along +y and 90 along +x, so headings grow clockwise seen with y up.
Vec2 headingVector(float degrees) { return {std::sin(degrees * kDegToRad), std::cos(degrees * kDegToRad)}; }

} // namespace

VehiclePackage::VehiclePackage(Engine& engine) : engine_(engine), physics_(engine.part<PhysicsWorld>()) {
    physics_.setMover(this);
    engine_.addFrameListener(this);
    World& world = engine_.world();
    // Listening covers only what is attached from now on, so the walk below feeds the components
    // already in the scene through the same `attached`.
    world.addListener(this);
    for (ObjectId root : world.roots()) {
        world.walk(root, [&](ObjectId id) {
            for (const auto& component : world.get(id).components) attached(id, *component);
        });
    }
}

// Physics, engine and world were each handed this object's address, so each registration has to be
// undone here.
VehiclePackage::~VehiclePackage() {
    physics_.setMover(nullptr);
    engine_.removeFrameListener(this);
    engine_.world().removeListener(this);
}

VehiclePackage* VehiclePackage::running() { return Engine::running() ? Engine::current().findPart<VehiclePackage>() : nullptr; }
VehiclePackageControls* vehiclePackageControls() { return VehiclePackage::running(); }

// The first active direct child with a Vehicle and no RigidBody supplies the handling and mass;
// otherwise the vehicle's own component does. Swapping the active model thus changes how the
// vehicle drives.
Handling VehiclePackage::handlingOf(SceneObject vehicle, float& mass) {
    const Vehicle* chosen = &vehicle.get<Vehicle>();
    for (int i = 0; i < vehicle.childCount(); ++i) {
        SceneObject model = vehicle.child(i);
        const auto* own = model.tryGet<Vehicle>();
        // A child with its own RigidBody is a body in its own right, not a model of this one.
        if (own && model.activeSelf() && !model.has<RigidBody>()) {
            chosen = own;
            break;
        }
    }
    mass = chosen->mass;
    return {chosen->topSpeed, chosen->acceleration, chosen->turnRate, chosen->onFoot};
}

// The entries hold raw component pointers, so the list is reused only while the set of bodies is
// unchanged and no Vehicle has come or gone.
const std::vector<VehiclePackage::Driven>& VehiclePackage::vehicles() {
    if (!vehiclesStale_ && vehiclesOf_ == physics_.bodiesVersion()) return vehicles_;
    vehicles_.clear();
    for (ObjectId id : physics_.bodies()) {
        if (const auto* vehicle = SceneObject(id).tryGet<Vehicle>()) vehicles_.push_back({id, vehicle});
    }
    vehiclesOf_ = physics_.bodiesVersion();
    vehiclesStale_ = false;
    return vehicles_;
}

// The first vehicle on foot wins over any other, wherever it stands in the list; failing that, the
// first vehicle. Unassigned when there are none.
ObjectId VehiclePackage::steered() {
    ObjectId first;
    for (const Driven& driven : vehicles()) {
        if (driven.vehicle->onFoot) return driven.id;
        if (!first.assigned()) first = driven.id;
    }
    return first;
}

void VehiclePackage::beforeStep(double seconds) {
    const ObjectId player = steered();
    const DriveAxes input = VehicleInput::current();
    // Starts a fresh report each step, so a held or missing player vehicle shows no speed left
    // from the step before.
    report_ = {.body = player, .input = input};
    for (const Driven& driven : vehicles()) {
        const ObjectId id = driven.id;
        SceneObject object(id);
        float mass = 0;
        const Handling handling = handlingOf(object, mass);
        // Set on each step, even for a held body, because the active model may have changed since
        // the last one.
        physics_.setMass(id, mass);
        DriveState& state = driving_[id.serial];
        auto body = physics_.body(id);
        if (id == player) {
            report_.topSpeed = handling.topSpeed;
            report_.onFoot = handling.onFoot;
            report_.held = !body || body->held;
        }
        if (!body || body->held) {
            // Drops the steering built up so far, so a vehicle that is let go starts with straight
            // wheels.
            state = DriveState{};
            continue;
        }
        const Vec2 forward = headingVector(body->heading);
        // Only the part of the velocity along the heading counts: at heading 90 a velocity of (5,
        // 2) gives speed 5, and the sideways 2 is gone once setMotion writes the new velocity.
        const float speed = body->velocity.x * forward.x + body->velocity.y * forward.y;
        // Vehicles nobody steers still take the step with empty axes, so they slow to a stop and
        // their steering comes back to straight.
        const DriveStep next = driveStep(handling, id == player ? input : DriveAxes{}, speed, state, static_cast<float>(seconds));
        physics_.setMotion(id, {forward.x * next.speed, forward.y * next.speed}, next.yawRate);
        if (id == player) report_.speed = next.speed;
    }
}

void VehiclePackage::afterStep(double seconds) { follow(seconds); }

void VehiclePackage::onFrameStart() {
    showSchemeControls();
    follow(0);
}

void VehiclePackage::attached(ObjectId id, Component& component) {
    if (dynamic_cast<Vehicle*>(&component)) vehiclesStale_ = true;
    if (dynamic_cast<ChaseCamera*>(&component)) cameras_.push_back(id);
    if (dynamic_cast<DriveControl*>(&component)) {
        controls_.push_back(id);
        // A control that comes gets the scheme at once.
        shown_.reset();
    }
}

// Both per-vehicle and per-camera state are keyed by the object's serial and go with the
// component; a Vehicle's removal also retires the cached pointer to it.
void VehiclePackage::removing(ObjectId id, Component& component) {
    if (dynamic_cast<ChaseCamera*>(&component)) {
        std::erase(cameras_, id);
        follows_.erase(id.serial);
    }
    if (dynamic_cast<DriveControl*>(&component)) std::erase(controls_, id);
    if (dynamic_cast<Vehicle*>(&component)) {
        driving_.erase(id.serial);
        vehiclesStale_ = true;
    }
}

bool VehiclePackage::controlsInReach() const {
    return std::any_of(controls_.begin(), controls_.end(), [this](ObjectId id) { return engine_.ui().clickable(id); });
}

void VehiclePackage::showSchemeControls() {
    const ControlScheme scheme = VehicleControls::selected();
    // Controls are switched only when the scheme changes or a control was added, so one hidden by
    // other code in between is left alone.
    if (shown_ == scheme) return;
    shown_ = scheme;
    for (ObjectId id : controls_) {
        SceneObject control(id);
        if (!control.alive()) continue;
        const bool show = VehicleControls::shows(scheme, control.get<DriveControl>());
        // From Buttons to SteeringWheel, Left and Right go inactive and the Wheel comes on, while
        // Gas and Brake already match and are not touched.
        if (control.activeSelf() != show) control.setActive(show);
    }
}

} // namespace qb
