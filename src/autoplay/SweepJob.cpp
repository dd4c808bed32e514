#include "autoplay/SweepJob.h"

#include "autoplay/Sweep.h"

#include <algorithm>
#include <limits>

namespace qb::autoplay {
namespace {

constexpr float kMoved = 1.5f;   // metres a target may wander before its pass is planned again
constexpr int kPlanned = 6;      // targets, nearest first, that are worth a plan each time

} // namespace

bool SweepJob::anyLeft() const { return std::any_of(targets_.begin(), targets_.end(), [](SceneObject t) { return touchable(t); }); }

bool SweepJob::next(Cab& cab) {
    // A target that outlived its pass is set aside for now; when only such are left, they all get another go.
    if (touchable(chased_) && !cab.pilot.done()) chased_ = {};
    if (touchable(chased_)) missed_.push_back(chased_);
    chased_ = {};
    std::vector<SceneObject> left;
    for (SceneObject target : targets_) {
        if (touchable(target) && std::find(missed_.begin(), missed_.end(), target) == missed_.end()) left.push_back(target);
    }
    if (left.empty()) {
        missed_.clear();
        for (SceneObject target : targets_) {
            if (touchable(target)) left.push_back(target);
        }
    }
    if (left.empty()) return false;
    const P2 at = cab.pose().at;
    std::sort(left.begin(), left.end(), [&](SceneObject a, SceneObject b) { return distance(poseOf(a).at, at) < distance(poseOf(b).at, at); });
    if (left.size() > kPlanned) left.resize(kPlanned);
    std::optional<Pass> best;
    SceneObject bestTarget = left.front();
    for (SceneObject target : left) {
        auto box = colliderBox(target);
        if (!box) continue;
        if (auto pass = planPass(cab, *box); pass && (!best || pass->seconds < best->seconds)) {
            best = std::move(pass);
            bestTarget = target;
        }
    }
    chased_ = bestTarget;
    chasedAt_ = poseOf(bestTarget).at;
    // Nothing can be reached cleanly: straight for the nearest, and see.
    if (!best) best = Pass{cab.routeTo(chasedAt_), Gear::Forward, 0};
    cab.pilot.follow(std::move(best->path), best->gear);
    return true;
}

bool SweepJob::stale(const Cab&) const {
    return !touchable(chased_) || distance(poseOf(chased_).at, chasedAt_) > kMoved;
}

} // namespace qb::autoplay
