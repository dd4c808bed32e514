#include "autoplay/Sweep.h"

#include <algorithm>
#include <cmath>

namespace qb::autoplay {
namespace {

constexpr int kDirections = 16;
constexpr float kRunUp = 6;          // straight metres before the target, to come onto the line
constexpr float kBodyMargin = 0.2f;  // kept from solids along the pass
constexpr float kTurnSeconds = 14;   // what turning the body round is thought to cost

struct Line {
    P2 start, end;
    float heading;   // the body's, on the line
};

// Whether the body is on the line already, short of the target and facing along it: then it
// goes straight on from where it is.
bool onLine(const Pose& now, const Line& line, P2 atTarget) {
    const P2 d = (line.end - line.start).unit();
    const P2 r = now.at - atTarget;
    return r.dot(d) < -1.5f && std::fabs(d.cross(r)) < 1.0f && std::fabs(wrapDegrees(line.heading - now.heading)) < 25;
}

bool clear(const Cab& cab, const Line& line) {
    const float length = distance(line.start, line.end);
    const int steps = std::max(1, static_cast<int>(length / 0.5f));
    for (int i = 0; i <= steps; ++i) {
        const P2 at = line.start + (line.end - line.start) * (static_cast<float>(i) / steps);
        if (cab.map.hits(cab.boxAt(at, line.heading), kBodyMargin)) return false;
    }
    return true;
}

} // namespace

std::optional<Pass> planPass(const Cab& cab, const GroundBox& target) {
    if (!cab.tool) return std::nullopt;
    const ToolReach& tool = *cab.tool;
    const Pose now = cab.pose();
    const P2 nose = facing(now.heading);
    std::optional<Pass> best;
    for (int k = 0; k <= kDirections; ++k) {
        // The last direction is the straight one from the body to the target.
        const P2 d = k < kDirections ? facing(360.0f * static_cast<float>(k) / kDirections) : (target.center - now.at).unit();
        const float side = std::max(0.0f, tool.halfWidth + target.reach(facing(headingOf(d) + 90)) - 0.35f);
        for (float share : {0.0f, -0.5f, 0.5f, -0.9f, 0.9f}) {
            const P2 over = target.center + facing(headingOf(d) + 90) * (side * share);
            for (Gear gear : {Gear::Forward, Gear::Reverse}) {
                const P2 f = gear == Gear::Forward ? d : d * -1.0f;
                // Where the body is when the tool's middle is over the target, and a little past it.
                const P2 atTarget = over - f * tool.offset;
                Line line{atTarget - d * kRunUp, atTarget + d * (tool.halfLength * 0.6f + 0.4f), headingOf(f)};
                if (onLine(now, line, atTarget)) line.start = now.at;
                const float turn = std::fabs(wrapDegrees(headingOf(f) - now.heading));
                const bool behind = (line.start - now.at).dot(nose) < 0;
                // Backing onto a pass is only for a body that already faces the right way.
                if (gear == Gear::Reverse && (turn > 70 || !behind)) continue;
                const float speed = gear == Gear::Forward ? cab.limits.topSpeed * 0.6f : cab.limits.reverseSpeed * 0.8f;
                const float seconds = (distance(now.at, line.start) * 1.2f + distance(line.start, line.end)) / std::max(speed, 0.5f) +
                                      (gear == Gear::Forward ? turn / 180.0f * kTurnSeconds * 0.5f : 0.0f);
                if (best && seconds >= best->seconds) continue;
                if (!clear(cab, line)) continue;
                std::vector<P2> path = line.start == now.at ? std::vector<P2>{now.at}
                                       : gear == Gear::Forward ? cab.routeTo(line.start)
                                                               : std::vector<P2>{now.at, line.start};
                path.push_back(line.end);
                best = Pass{std::move(path), gear, seconds};
            }
        }
    }
    return best;
}

} // namespace qb::autoplay
