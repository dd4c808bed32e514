#pragma once
// The seat the bot drives from: the body it steers, the tool hanging from it, the level's
// solids and the pilot that holds the controls. The jobs plan with it.
#include "autoplay/ObstacleMap.h"
#include "autoplay/Pilot.h"
#include "autoplay/WorldReading.h"

#include "platform/SceneObject.h"

#include <optional>

namespace qb::autoplay {

// The tool in the body's own frame: how far ahead of its centre (negative: behind) and how wide.
struct ToolReach {
    float offset = 0;
    float halfWidth = 0;
    float halfLength = 0;
};

struct Cab {
    SceneObject body;
    GroundBox bodyBox;         // the body's own collider, at the level's start
    std::optional<ToolReach> tool;
    Limits limits;
    ObstacleMap map;
    Pilot pilot;

    Pose pose() const { return poseOf(body); }
    // The body's box where it stands now.
    GroundBox boxNow() const;
    // The box the body would take at `at` facing `heading`.
    GroundBox boxAt(P2 at, float heading) const;
    // A route for the body from where it is; the straight line when nothing is found.
    std::vector<P2> routeTo(P2 to) const;

private:
    // Where the body is after turning `degrees` from `from` on its tightest circle, to the
    // right (`side` 1) or the left (-1), and whether the body meets a solid on the way there.
    P2 swingPoint(const Pose& from, float side, float degrees) const;
    bool swingHits(const Pose& from, float side, float degrees) const;
    std::vector<P2> swungOnto(std::vector<P2> route) const;
};

// The cab of the steered body, with the given solids.
Cab makeCab(SceneObject body, std::vector<GroundBox> solids, P2 spanFrom, P2 spanTo);

} // namespace qb::autoplay
