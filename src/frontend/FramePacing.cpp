#include "frontend/FramePacing.h"

#include <algorithm>
#include <cmath>

namespace qb {

FrameSlices sliceFrame(double elapsed, double speed) {
    if (!std::isfinite(elapsed) || elapsed < 0) elapsed = 0;
    if (!std::isfinite(speed) || speed < 0) speed = 0;
    const double game = std::min(elapsed, kMaxFrameStep) * speed;
    // The slack keeps a frame of exactly kMaxFrameStep (and its float neighbours) one slice.
    const int count = std::max(1, static_cast<int>(std::ceil(game / kMaxFrameStep - 1e-9)));
    return {count, game / count};
}

} // namespace qb
