#pragma once
// Physics on the ground plane (the scene's x and z, headings about y) behind the engine's
// colliders and rigid bodies, on Box2D.
//
// An object with a rigid body is a moving body; its colliders and those of its descendants
// (down to the next rigid body) are its shapes, so a tool hanging behind a tractor moves with
// it. Every other collider is a still shape of its own. A kinematic rigid body stays a moving
// body that the step holds exactly still, so that it keeps touching trigger volumes.
//
// Each fixed step: the objects' poses go in, the mover (the vehicle package) sets velocities,
// the world steps, moving poses go back to their objects, and then the trigger events go out
// through Engine::deliverTrigger: enter when a contact begins, stay on every step while it
// touches (the first included), leave when it ends, in that order of passes. A collider
// disabled, or whose object is deactivated or destroyed, ends its contacts without a leave.
//
// The world tells it of every change that matters (components coming and going, activity,
// parents, poses set from outside, colliders switched), so the index holds exactly what takes
// part and a change counts from the next step. Moving bodies are read every step; a still
// shape only when something about it changed.
#include "engine/Engine.h"

#include "platform/Math.h"
#include "platform/ObjectId.h"

#include <memory>
#include <optional>
#include <vector>

namespace qb {

// Ground-plane box, world x and z.
struct GroundBounds {
    Vec2 min, max;
};

class PhysicsWorld : public PhysicsSystem {
public:
    // Whatever moves bodies by hand. Each step calls it after the objects' poses went in and
    // before the world steps, and again after the trigger events are out.
    class Mover {
    public:
        virtual ~Mover() = default;
        virtual void beforeStep(double seconds) = 0;
        virtual void afterStep(double seconds) = 0;
    };

    struct BodyState {
        Vec2 position;        // world x, z
        float heading = 0;    // degrees about y
        Vec2 velocity;        // metres per second along x, z
        bool held = false;    // kinematic: the step keeps it still
        float mass = 0;       // kilograms
    };

    // Becomes the engine's physics until destroyed.
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void step(double seconds) override;
    void setMover(Mover* mover) { mover_ = mover; }

    // The objects with moving bodies that take part now (active, not being destroyed), in scene
    // order; their Box2D bodies are made at the next step. Kept until a body comes or goes, which
    // also moves bodiesVersion() on.
    const std::vector<ObjectId>& bodies() const;
    std::uint64_t bodiesVersion() const;
    std::optional<BodyState> body(ObjectId id) const;
    // Velocity and turn rate (degrees per second about y) for the coming step, free of the drag
    // that stops bodies nothing drives; a held body ignores it.
    void setMotion(ObjectId id, Vec2 velocity, float yawRate);
    // Replaces the rigid body's mass while set; 0 gives it back.
    void setMass(ObjectId id, float mass);
    // Where the body's shapes lie, trigger volumes included.
    std::optional<GroundBounds> bounds(ObjectId id) const;

    // For tests and benchmarks: colliders that take part, and still shapes made in the world.
    std::size_t colliderCount() const;
    std::size_t stillShapeCount() const;

    struct State;

private:
    Engine& engine_;
    Mover* mover_ = nullptr;
    std::unique_ptr<State> state_;
};

} // namespace qb
