#include "autoplay/HuntJob.h"

#include "autoplay/Sweep.h"

#include <limits>

namespace qb::autoplay {
namespace {

constexpr float kMoved = 1.5f;   // metres an animal may wander before the pass is planned again

} // namespace

bool HuntJob::next(Cab& cab) {
    const P2 at = cab.pose().at;
    std::optional<Pass> best;
    SceneObject bestCreature;
    float bestSeconds = std::numeric_limits<float>::max();
    for (SceneObject creature : creatures_) {
        if (!touchable(creature)) continue;
        auto box = colliderBox(creature);
        if (!box) continue;
        // Only the few nearest are worth planning.
        if (bestCreature && distance(at, box->center) / cab.limits.topSpeed > bestSeconds) continue;
        if (auto pass = planPass(cab, *box); pass && pass->seconds < bestSeconds) {
            bestSeconds = pass->seconds;
            best = std::move(pass);
            bestCreature = creature;
        }
    }
    if (!best) {
        // Nothing can be reached cleanly: go straight for the nearest one still about.
        for (SceneObject creature : creatures_) {
            if (!touchable(creature)) continue;
            chased_ = creature;
            chasedAt_ = poseOf(creature).at;
            cab.pilot.follow(cab.routeTo(chasedAt_), Gear::Forward);
            return true;
        }
        return false;
    }
    chased_ = bestCreature;
    chasedAt_ = poseOf(bestCreature).at;
    cab.pilot.follow(std::move(best->path), best->gear);
    return true;
}

bool HuntJob::stale(const Cab&) const {
    return !touchable(chased_) || distance(poseOf(chased_).at, chasedAt_) > kMoved;
}

} // namespace qb::autoplay
