#include "autoplay/Cab.h"

#include "engine/Engine.h"

#include "platform/Physics.h"
#include "platform/Vehicle.h"

namespace qb::autoplay {
namespace {

constexpr float kClearance = 0.35f;   // kept between the body's side and a solid when routing

// The handling in use: that of the shown model hanging from the body, else the body's own.
Limits limitsOf(SceneObject body) {
    const Vehicle* vehicle = body.tryGet<Vehicle>();
    for (int k = 0; k < body.childCount(); ++k) {
        SceneObject model = body.child(k);
        if (model.activeSelf() && model.has<Vehicle>()) vehicle = &model.get<Vehicle>();
    }
    Limits out;
    if (!vehicle) return out;
    out.topSpeed = vehicle->topSpeed;
    out.reverseSpeed = vehicle->onFoot ? vehicle->topSpeed : vehicle->topSpeed * 0.4f;
    out.braking = vehicle->onFoot ? 20 : vehicle->acceleration * 2;
    out.turnRate = vehicle->turnRate;
    return out;
}

std::optional<ToolReach> toolOf(SceneObject body, const Pose& pose) {
    std::optional<ToolReach> found;
    Engine::current().world().walk(body.id(), [&](ObjectId id) {
        SceneObject part(id);
        if (found || part == body || !part.activeInHierarchy()) return;
        auto* collider = part.tryGet<Collider>();
        if (!collider || !collider->enabled() || !collider->isTrigger) return;
        if (auto box = colliderBox(part)) {
            const P2 along = facing(pose.heading);
            found = ToolReach{(box->center - pose.at).dot(along), box->reach(facing(pose.heading + 90)), box->reach(along)};
        }
    });
    return found;
}

} // namespace

GroundBox Cab::boxAt(P2 at, float heading) const {
    GroundBox box = bodyBox;
    box.center = at;
    box.heading = heading;
    return box;
}

GroundBox Cab::boxNow() const {
    const Pose now = pose();
    return boxAt(now.at, now.heading);
}

std::vector<P2> Cab::routeTo(P2 to) const {
    const P2 from = pose().at;
    if (auto route = map.route(from, to)) return *route;
    return {from, to};
}

Cab makeCab(SceneObject body, std::vector<GroundBox> solids, P2 spanFrom, P2 spanTo) {
    const Pose pose = poseOf(body);
    GroundBox own{pose.at, pose.heading, 0.5f, 0.5f};
    if (auto box = colliderBox(body)) {
        own = *box;
        own.center = pose.at;
    }
    // Beside a solid the body's side needs the clearance; turning there, its corners do.
    const float clearance = own.halfWidth + kClearance, comfort = own.radius() + kClearance;
    return Cab{body, own, toolOf(body, pose), limitsOf(body), ObstacleMap(std::move(solids), spanFrom, spanTo, clearance, comfort), Pilot{}};
}

} // namespace qb::autoplay
