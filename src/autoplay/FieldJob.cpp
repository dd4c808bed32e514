#include "autoplay/FieldJob.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qb::autoplay {
namespace {

constexpr float kLaneMargin = 0.35f;   // a patch counts as under the tool this far inside its edge
constexpr float kRunUp = 2.5f;         // metres between the tool and the first patch at a pass's start
constexpr float kBodyMargin = 0.3f;    // kept from solids at the far end

} // namespace

FieldJob::FieldJob(const Cab& cab, std::vector<SceneObject> patches) : patches_(std::move(patches)) {
    const Pose body = cab.pose();
    P2 sum;
    GroundBox sample{body.at};
    for (SceneObject patch : patches_) {
        auto box = colliderBox(patch);
        if (!box) continue;
        sum = sum + box->center;
        sample = *box;
    }
    origin_ = patches_.empty() ? body.at : sum * (1.0f / static_cast<float>(patches_.size()));
    // The lanes run along whichever of the patches' own axes points most nearly at the field.
    const P2 toField = (origin_ - body.at).unit();
    along_ = sample.along();
    for (float turn : {90.0f, 180.0f, 270.0f}) {
        const P2 axis = facing(sample.heading + turn);
        if (axis.dot(toField) > along_.dot(toField)) along_ = axis;
    }
    across_ = facing(headingOf(along_) + 90);
    patchHalf_ = std::max(sample.reach(along_), sample.reach(across_));
    const ToolReach tool = cab.tool.value_or(ToolReach{});
    toolAhead_ = std::fabs(tool.offset);
    toolHalfLength_ = tool.halfLength;
    reach_ = std::max(0.3f, tool.halfWidth + patchHalf_ - kLaneMargin);
    // The tool leads into the field: a tool in front drives in forwards, one behind backs in.
    const bool toolInFront = tool.offset >= 0;
    bodyHeading_ = headingOf(toolInFront ? along_ : along_ * -1.0f);
    in_ = toolInFront ? Gear::Forward : Gear::Reverse;
    out_ = toolInFront ? Gear::Reverse : Gear::Forward;
    if (std::fabs(wrapDegrees(bodyHeading_ - body.heading)) > 60) turnsLeft_ = 2;
}

FieldJob::FieldPoint FieldJob::toField(P2 at) const {
    const P2 d = at - origin_;
    return {d.dot(across_), d.dot(along_)};
}

P2 FieldJob::toWorld(float across, float along) const { return origin_ + across_ * across + along_ * along; }

std::vector<SceneObject> FieldJob::left() const {
    std::vector<SceneObject> out;
    for (SceneObject patch : patches_) {
        if (touchable(patch)) out.push_back(patch);
    }
    return out;
}

float FieldJob::entry(const Lane& lane) const { return lane.nearest - patchHalf_ - toolAhead_ - toolHalfLength_ - kRunUp; }

float FieldJob::farthest(const Cab& cab, const Lane& lane, float wanted) const {
    float reached = entry(lane);
    for (float along = entry(lane); along <= wanted; along += 0.25f) {
        if (cab.map.hits(cab.boxAt(toWorld(lane.across, along), bodyHeading_), kBodyMargin)) break;
        reached = along;
    }
    return reached;
}

void FieldJob::reachable(const Cab& cab, Lane& lane, const std::vector<FieldPoint>& patches) const {
    // The tool's middle over the last patch, unless a solid stops the body first.
    lane.patches = 0;
    if (cab.map.hits(cab.boxAt(toWorld(lane.across, entry(lane)), bodyHeading_), kBodyMargin)) return;
    const float stop = farthest(cab, lane, lane.farthest - toolAhead_ + 0.4f);
    const float reach = stop + toolAhead_ + toolHalfLength_ + patchHalf_ - kLaneMargin;
    float last = lane.nearest;
    for (const FieldPoint& p : patches) {
        if (std::fabs(p.across - lane.across) > reach_ || p.along > reach) continue;
        ++lane.patches;
        last = std::max(last, p.along);
    }
    lane.farthest = last;
}

std::optional<FieldJob::Lane> FieldJob::nextLane(const Cab& cab) const {
    std::vector<FieldPoint> points;
    for (SceneObject patch : left()) points.push_back(toField(poseOf(patch).at));
    std::sort(points.begin(), points.end(), [](const FieldPoint& a, const FieldPoint& b) { return a.across < b.across; });
    // Lanes that cover every patch left, each as far over as it can be from the one before.
    std::vector<Lane> lanes;
    for (const FieldPoint& p : points) {
        if (!lanes.empty() && p.across <= lanes.back().across + reach_) {
            lanes.back().nearest = std::min(lanes.back().nearest, p.along);
            lanes.back().farthest = std::max(lanes.back().farthest, p.along);
            continue;
        }
        lanes.push_back({p.across + reach_, p.along, p.along});
    }
    const float here = toField(cab.pose().at).across;
    std::optional<Lane> best;
    for (Lane& lane : lanes) {
        if (best && std::fabs(lane.across - here) >= std::fabs(best->across - here)) continue;
        reachable(cab, lane, points);
        if (lane.patches > 0) best = lane;
    }
    return best;
}

void FieldJob::passIn(Cab& cab, const Lane& lane) {
    const P2 at = cab.pose().at;
    std::vector<P2> path{at};
    const float here = toField(at).along;
    // A body already past the lane's start comes onto it a little further on.
    const float start = std::max(entry(lane), here + 1.5f);
    if (here < start - 1) path.push_back(toWorld(lane.across, std::min(start, here + 3)));
    path.push_back(toWorld(lane.across, start));
    path.push_back(toWorld(lane.across, std::max(start + 0.5f, farthest(cab, lane, lane.farthest - toolAhead_ + 0.4f))));
    cab.pilot.follow(std::move(path), in_);
    worked_ = lane;
}

void FieldJob::passOut(Cab& cab, const Lane& lane) {
    const P2 at = cab.pose().at;
    // Out across to where the next lane's pass begins, a little short of it.
    const float along = std::min(entry(lane) - 2, toField(at).along - 4);
    const P2 target = toWorld(lane.across, along);
    std::vector<P2> path = cab.map.clearLine(at, target) ? std::vector<P2>{at, target} : cab.routeTo(target);
    cab.pilot.follow(std::move(path), out_);
    worked_.reset();
}

bool FieldJob::next(Cab& cab) {
    if (turnsLeft_ > 0) {
        // Round in two: forwards a quarter turn, then backwards the rest of the way.
        const float side = wrapDegrees(bodyHeading_ - cab.pose().heading) >= 0 ? 1.0f : -1.0f;
        if (turnsLeft_ == 2) cab.pilot.turn(cab.pose().heading + side * 90, Gear::Forward);
        else cab.pilot.turn(bodyHeading_, Gear::Reverse);
        --turnsLeft_;
        return true;
    }
    if (leftovers_) return leftovers_->next(cab);
    const std::size_t left = this->left().size();
    if (left == 0) return false;
    std::optional<Lane> lane;
    if (!worked_) {
        // Lanes that keep working nothing hand over to sweeping.
        idleLanes_ = left < leftBefore_ ? 0 : idleLanes_ + 1;
        leftBefore_ = left;
    }
    if (idleLanes_ < 2) lane = nextLane(cab);
    if (!lane) {
        leftovers_.emplace(this->left());
        return leftovers_->next(cab);
    }
    if (worked_) passOut(cab, *lane);
    else passIn(cab, *lane);
    return true;
}

} // namespace qb::autoplay
