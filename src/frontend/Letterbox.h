#pragma once
// The 16:9 picture inside a window of any shape: the largest box of the canvas's proportions,
// centred, with bars on the two sides that are left over.
#include "platform/Math.h"

#include <optional>

namespace qb {

struct Letterbox {
    int x = 0, y = 0, width = 0, height = 0;   // window pixels, top-left origin

    static Letterbox fit(int windowWidth, int windowHeight);
    // The canvas point under a window point; none in the bars.
    std::optional<Vec2> toCanvas(float windowX, float windowY) const;
    float scale() const;   // window pixels per canvas pixel
};

} // namespace qb
