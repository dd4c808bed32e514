#include "frontend/SkyArea.h"

#include <algorithm>
#include <cmath>

namespace qb {
namespace {

constexpr std::array<Vec2, 4> kScreen{{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};

// The ray from the eye through a point of the screen, unnormalised: linear across the screen,
// as the sky's shader finds it.
Vec3 rayThrough(const Mat4& inverseViewProjection, const Vec3& eye, const Vec2& at) {
    const Vec3 far = inverseViewProjection.transformPoint({at.x, at.y, 1});
    const Mat4& m = inverseViewProjection;
    const float w = m.at(3, 0) * at.x + m.at(3, 1) * at.y + m.at(3, 2) + m.at(3, 3);
    return far - eye * w;
}

SkyArea wholeScreen() {
    SkyArea area;
    std::copy(kScreen.begin(), kScreen.end(), area.corners.begin());
    area.count = kScreen.size();
    return area;
}

} // namespace

SkyArea skyArea(const Mat4& inverseViewProjection, const Vec3& eye, float eyeHeight, float farPlane) {
    // A ray that falls by more than eyeHeight / farPlane of its length meets the ground within
    // farPlane of the eye, where the ground is drawn. So the sky is needed only where
    // `ray.y >= -drop * |ray|`; the longest ray on screen is at a corner, so one straight cut,
    // `ray.y >= -drop * longest`, keeps all of it and a little more.
    std::array<float, 4> up{};
    float longest = 0;
    for (std::size_t i = 0; i < kScreen.size(); ++i) {
        const Vec3 ray = rayThrough(inverseViewProjection, eye, kScreen[i]);
        up[i] = ray.y;
        longest = std::max(longest, ray.length());
    }
    // Under the ground, or so high that it ends before the horizon: it hides no sky.
    const float drop = eyeHeight > 0 && farPlane > 0 ? std::min(eyeHeight / farPlane, 1.0f) : 1.0f;
    const float reach = drop * longest;
    // A broken view keeps the whole screen, as it had before any cut.
    if (!std::isfinite(reach) || !std::all_of(up.begin(), up.end(), [](float u) { return std::isfinite(u); })) return wholeScreen();

    // The screen's rectangle clipped to the side of the line where the sky may show.
    std::array<Vec2, 8> clipped{};
    std::size_t count = 0;
    for (std::size_t i = 0; i < kScreen.size(); ++i) {
        const std::size_t next = (i + 1) % kScreen.size();
        const float here = up[i] + reach, there = up[next] + reach;
        if (here >= 0) clipped[count++] = kScreen[i];
        if ((here >= 0) != (there >= 0)) {
            const float t = here / (here - there);
            clipped[count++] = {kScreen[i].x + (kScreen[next].x - kScreen[i].x) * t, kScreen[i].y + (kScreen[next].y - kScreen[i].y) * t};
        }
    }
    // Rounding, on a line through all four corners at once, can alternate their sides.
    if (count > SkyArea{}.corners.size()) return wholeScreen();
    SkyArea area;
    if (count < 3) return area;   // only a corner or an edge touches the line
    std::copy_n(clipped.begin(), count, area.corners.begin());
    area.count = count;
    return area;
}

} // namespace qb
