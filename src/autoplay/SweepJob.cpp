#include "autoplay/SweepJob.h"

#include "autoplay/Sweep.h"

#include "engine/Engine.h"

#include <algorithm>
#include <limits>

namespace qb::autoplay {
namespace {

constexpr float kMoved = 1.5f;   // metres a target may wander before its pass is planned again
constexpr int kPlanned = 6;      // targets, nearest first, that are worth a plan each time
constexpr float kRunning = 0.4f; // metres per second: a target faster than this is chased
constexpr float kChaseShare = 0.8f;     // of the top speed, for where a chased target will be
constexpr double kChaseReplan = 0.4;    // game seconds between fresh aims at a chased target
constexpr float kRunOutStep = 0.5f;     // metres a chase's run past its target is shortened by at a time
constexpr float kRunOutMargin = 0.2f;   // kept from solids where the run ends

} // namespace

SceneObject SweepJob::choose(const Cab& cab) {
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
    if (left.empty()) return {};
    const P2 at = cab.pose().at;
    std::sort(left.begin(), left.end(), [&](SceneObject a, SceneObject b) { return distance(poseOf(a).at, at) < distance(poseOf(b).at, at); });
    if (left.size() > kPlanned) left.resize(kPlanned);
    SceneObject best = left.front();
    float bestSeconds = std::numeric_limits<float>::max();
    for (SceneObject target : left) {
        auto box = colliderBox(target);
        if (!box) continue;
        if (auto pass = planPass(cab, *box); pass && pass->seconds < bestSeconds) {
            bestSeconds = pass->seconds;
            best = target;
        }
    }
    return best;
}

std::optional<std::vector<P2>> SweepJob::chase(const Cab& cab, P2 at, P2 velocity) const {
    const P2 from = cab.pose().at;
    // Where the target will be when the body gets there, near enough.
    const float speed = std::max(1.0f, cab.limits.topSpeed * kChaseShare);
    const P2 aim = at + velocity * (distance(from, at) / speed);
    const P2 d = (aim - from).unit();
    const ToolReach tool = cab.tool.value_or(ToolReach{});
    // On through as far as the body stands clear of the fences, but at least until the tool's
    // middle comes over the target.
    const float least = std::max(0.0f, -tool.offset), most = least + tool.halfLength + 1.0f;
    for (float past = most; past >= least; past -= kRunOutStep) {
        const P2 through = aim + d * past;
        if (!cab.map.clearLine(aim, through) || cab.map.hits(cab.boxAt(through, headingOf(d)), kRunOutMargin)) continue;
        std::vector<P2> path = cab.routeTo(aim);
        path.push_back(through);
        return path;
    }
    return std::nullopt;
}

bool SweepJob::next(Cab& cab) {
    const double now = Engine::current().now();
    // A target that outlived its pass is set aside for now; one that ran off is followed still.
    const bool ranOff = touchable(chased_) && !cab.pilot.done();
    if (touchable(chased_) && !ranOff) missed_.push_back(chased_);
    P2 velocity;
    if (ranOff) {
        const P2 at = poseOf(chased_).at;
        if (now > plannedAt_) velocity = (at - chasedAt_) * static_cast<float>(1.0 / (now - plannedAt_));
    } else {
        chased_ = choose(cab);
    }
    if (!chased_) return false;
    chasedAt_ = poseOf(chased_).at;
    plannedAt_ = now;
    chasing_ = velocity.length() > kRunning;
    std::optional<Pass> pass;
    if (chasing_) {
        if (auto path = chase(cab, chasedAt_, velocity)) pass = Pass{std::move(*path), Gear::Forward, 0};
    }
    if (pass) {
        runIn_ = pass->path[pass->path.size() - 2];
        runOut_ = pass->path.back();
        const auto box = colliderBox(chased_);
        reach_ = cab.tool ? cab.tool->halfWidth + (box ? box->radius() : 0.5f) * 0.7f : 1.0f;
    }
    if (!pass) {
        if (auto box = colliderBox(chased_)) pass = planPass(cab, *box);
    }
    // Nothing can be reached cleanly: straight for it, and see.
    if (!pass) pass = Pass{cab.routeTo(chasedAt_), Gear::Forward, 0};
    cab.pilot.follow(std::move(pass->path), pass->gear);
    return true;
}

bool SweepJob::stale(const Cab&) const {
    if (!touchable(chased_)) return true;
    if (chasing_) {
        // The line run is kept while the target stays on it, so the body does not circle it.
        const P2 along = (runOut_ - runIn_).unit();
        const bool onLine = std::fabs(along.cross(poseOf(chased_).at - runIn_)) < reach_;
        return !onLine && Engine::current().now() - plannedAt_ > kChaseReplan;
    }
    return distance(poseOf(chased_).at, chasedAt_) > kMoved;
}

} // namespace qb::autoplay
