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

std::optional<FieldJob::Lane> FieldJob::nextLane(P2 from) const {
    std::vector<FieldPoint> left;
    for (SceneObject patch : patches_) {
        if (touchable(patch)) left.push_back(toField(poseOf(patch).at));
    }
    if (left.empty()) return std::nullopt;
    std::sort(left.begin(), left.end(), [](const FieldPoint& a, const FieldPoint& b) { return a.across < b.across; });
    // Lanes that cover every patch left, each as far over as it can be from the one before.
    std::vector<Lane> lanes;
    for (const FieldPoint& p : left) {
        if (!lanes.empty() && p.across <= lanes.back().across + reach_) {
            lanes.back().nearest = std::min(lanes.back().nearest, p.along);
            lanes.back().farthest = std::max(lanes.back().farthest, p.along);
            continue;
        }
        lanes.push_back({p.across + reach_, p.along, p.along});
    }
    const float here = toField(from).across;
    return *std::min_element(lanes.begin(), lanes.end(),
                             [&](const Lane& a, const Lane& b) { return std::fabs(a.across - here) < std::fabs(b.across - here); });
}

float FieldJob::entry(const Lane& lane) const { return lane.nearest - patchHalf_ - toolAhead_ - toolHalfLength_ - kRunUp; }

float FieldJob::farthest(const Cab& cab, const Lane& lane) const {
    // The tool's middle over the last patch, unless a solid stops the body first.
    const float wanted = lane.farthest - toolAhead_ + 0.4f;
    float reached = entry(lane);
    for (float along = entry(lane); along <= wanted; along += 0.25f) {
        if (cab.map.hits(cab.boxAt(toWorld(lane.across, along), bodyHeading_), kBodyMargin)) break;
        reached = along;
    }
    return reached;
}

void FieldJob::passIn(Cab& cab, const Lane& lane) {
    const P2 at = cab.pose().at;
    std::vector<P2> path{at};
    const float here = toField(at).along;
    // A body already past the lane's start comes onto it a little further on.
    const float start = std::max(entry(lane), here + 1.5f);
    if (here < start - 1) path.push_back(toWorld(lane.across, std::min(start, here + 3)));
    path.push_back(toWorld(lane.across, start));
    path.push_back(toWorld(lane.across, std::max(start + 0.5f, farthest(cab, lane))));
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
    auto lane = nextLane(cab.pose().at);
    if (!lane) return false;
    if (worked_) passOut(cab, *lane);
    else passIn(cab, *lane);
    return true;
}

} // namespace qb::autoplay
