#pragma once
// A pass that takes the tool over one thing on the ground: a line through it (or beside it, as
// far as the tool is wide) that the body can drive without touching a solid, and a way to its start.
#include "autoplay/Cab.h"

#include <optional>
#include <vector>

namespace qb::autoplay {

struct Pass {
    std::vector<P2> path;   // from where the body is, through the run-up, over the target
    Gear gear = Gear::Forward;
    float seconds = 0;      // what it is thought to take
};

std::optional<Pass> planPass(const Cab& cab, const GroundBox& target);

} // namespace qb::autoplay
