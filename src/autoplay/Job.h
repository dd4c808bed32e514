#pragma once
// What a level asks of the driven body, planned one leg at a time.
#include "autoplay/Cab.h"

namespace qb::autoplay {

class Job {
public:
    virtual ~Job() = default;
    // Gives the pilot its next leg; false when nothing is left to do.
    virtual bool next(Cab& cab) = 0;
    // Asked every frame while a leg runs: true when the leg no longer fits (its target moved or is done).
    virtual bool stale(const Cab&) const { return false; }
};

} // namespace qb::autoplay
