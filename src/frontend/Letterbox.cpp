/*
 * Fits a centred box of the canvas's proportions into the window and maps window points back
 * through it. A window without area gives an all-zero box, in which toCanvas() finds no point.
 */
#include "frontend/Letterbox.h"

#include "platform/Ui.h"

#include <algorithm>
#include <cmath>

namespace qb {

Letterbox Letterbox::fit(int windowWidth, int windowHeight) {
    if (windowWidth <= 0 || windowHeight <= 0) return {};
    const double aspect = static_cast<double>(kCanvasSize.x) / kCanvasSize.y;
    int width = windowWidth;
    int height = static_cast<int>(std::lround(windowWidth / aspect));
    // Too tall means the height is the limit: a 1000x500 window first gets 1000x563, then 889x500
    // with x = 55.
    if (height > windowHeight) {
        height = windowHeight;
        width = std::min(windowWidth, static_cast<int>(std::lround(windowHeight * aspect)));
    }
    return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

float Letterbox::scale() const { return static_cast<float>(width) / kCanvasSize.x; }

std::optional<Vec2> Letterbox::toCanvas(float windowX, float windowY) const {
    // NaN has to be caught here, since it would pass the range test below.
    if (width <= 0 || height <= 0 || !std::isfinite(windowX) || !std::isfinite(windowY)) return std::nullopt;
    float u = (windowX - static_cast<float>(x)) / static_cast<float>(width);
    float v = (windowY - static_cast<float>(y)) / static_cast<float>(height);
    if (u < 0 || u > 1 || v < 0 || v > 1) return std::nullopt;
    return Vec2{u * kCanvasSize.x, v * kCanvasSize.y};
}

} // namespace qb
