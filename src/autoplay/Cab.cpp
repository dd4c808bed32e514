#include "autoplay/Cab.h"

#include "engine/Engine.h"

#include "platform/Physics.h"
#include "platform/Vehicle.h"

#include <algorithm>
#include <cmath>

namespace qb::autoplay {
namespace {

constexpr float kClearance = 0.35f;   // kept between the body's side and a solid when routing
constexpr float kSharpTurn = 60;      // degrees off the first leg that make the body swing round
constexpr float kSwingSpeed = 3.2f;   // metres per second a swing round is driven at, about
constexpr float kSwingStep = 10;      // degrees between the poses looked at on a swing
constexpr float kSwingMargin = 0.1f;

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
    return swungOnto(map.route(from, to).value_or(std::vector<P2>{from, to}));
}

P2 Cab::swingPoint(const Pose& from, float side, float degrees) const {
    const float radius = kSwingSpeed / std::max(limits.turnRate / kRadToDeg, 0.1f);
    const P2 center = from.at + facing(from.heading + 90) * (side * radius);
    return center - facing(from.heading + side * degrees + 90) * (side * radius);
}

bool Cab::swingHits(const Pose& from, float side, float degrees) const {
    for (float turned = kSwingStep; turned < degrees + kSwingStep; turned += kSwingStep) {
        const float at = std::min(turned, degrees);
        if (map.hits(boxAt(swingPoint(from, side, at), from.heading + side * at), kSwingMargin)) return true;
    }
    return false;
}

std::vector<P2> Cab::swungOnto(std::vector<P2> route) const {
    if (route.size() < 2) return route;
    const Pose now = pose();
    const float error = wrapDegrees(headingOf(route[1] - route[0]) - now.heading);
    const float side = error > 0 ? 1.0f : -1.0f, sweep = std::fabs(error);
    // The pilot swings round the near way; where that runs into a solid and the far way is
    // clear, it is led round the far way by points on that circle.
    if (sweep < kSharpTurn || !swingHits(now, side, sweep) || swingHits(now, -side, 360 - sweep)) return route;
    std::vector<P2> out{now.at};
    for (float turned = kSwingStep * 3; turned < 360 - sweep; turned += kSwingStep * 3) out.push_back(swingPoint(now, -side, turned));
    const P2 end = swingPoint(now, -side, 360 - sweep);
    const auto onward = map.route(end, route.back()).value_or(std::vector<P2>{end, route.back()});
    out.insert(out.end(), onward.begin(), onward.end());
    return out;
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
