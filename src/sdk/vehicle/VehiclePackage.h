#pragma once
// The vehicle package on top of the physics: each step it drives what the player steers (and
// lets every other vehicle roll to a stop), then moves the chase cameras after it. At the start
// of every frame it shows the on-screen controls of the selected scheme and puts a chase camera
// that has nothing to follow yet behind its vehicle, so a frozen level already looks right.
#include "engine/Engine.h"
#include "engine/physics/PhysicsWorld.h"

#include "platform/Vehicle.h"

#include "sdk/StandInControls.h"
#include "sdk/vehicle/DriveModel.h"

#include <optional>
#include <utility>
#include <unordered_map>
#include <vector>

namespace qb {

// What the player steered in the last step, for the window's sounds.
struct DriveReport {
    ObjectId body;          // unassigned when nothing drivable is about
    float speed = 0;        // metres per second along its heading; negative backwards
    float topSpeed = 0;     // of the handling it drove with
    DriveAxes input;        // what the player asked of it
    bool onFoot = false;
    bool held = false;      // kinematic: it stands still whatever is asked
};

class VehiclePackage : public VehiclePackageControls, public PhysicsWorld::Mover, public FrameListener, public WorldListener {
public:
    // A part of `engine` (Engine::part), on the engine's physics world, which it makes if need be.
    explicit VehiclePackage(Engine& engine);
    ~VehiclePackage() override;
    VehiclePackage(const VehiclePackage&) = delete;
    VehiclePackage& operator=(const VehiclePackage&) = delete;

    // The package of the running engine, if one has joined it.
    static VehiclePackage* running();

    void beforeStep(double seconds) override;
    void afterStep(double seconds) override;
    void onFrameStart() override;
    // Chase cameras and on-screen controls, as they come and go.
    void attached(ObjectId id, Component& component) override;
    void removing(ObjectId id, Component& component) override;

    ObjectId steered() override;
    // Whether the player can reach any on-screen driving control now: on show, and under no panel.
    bool controlsInReach() const;
    const DriveReport& report() const { return report_; }
    // The handling a vehicle drives with now: its active model's, else its own.
    static Handling handlingOf(SceneObject vehicle, float& mass);

private:
    struct Follow {
        ObjectId target;
        Vec3 lastTarget;
        float distance = 0;
    };
    struct Driven {
        ObjectId id;
        const Vehicle* vehicle = nullptr;   // its object's; the list is made again before it goes
    };

    // The physics bodies with a vehicle, in scene order, made again when a body or a vehicle
    // comes or goes.
    const std::vector<Driven>& vehicles();

    void showSchemeControls();
    void follow(double seconds);
    void followWith(SceneObject camera, ChaseCamera& chase, ObjectId target, double seconds);
    float focusDistance(SceneObject camera, const ChaseCamera& chase, ObjectId target) const;

    Engine& engine_;
    PhysicsWorld& physics_;
    std::vector<ObjectId> cameras_;
    std::vector<ObjectId> controls_;
    std::optional<ControlScheme> shown_;
    std::vector<Driven> vehicles_;
    std::uint64_t vehiclesOf_ = 0;   // the physics bodies' version they were made from
    bool vehiclesStale_ = true;
    std::unordered_map<std::uint64_t, DriveState> driving_;   // by object serial
    std::unordered_map<std::uint64_t, Follow> follows_;       // by camera serial
    DriveReport report_;
};

} // namespace qb
