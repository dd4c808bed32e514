// The part of the screen the sky is drawn over: every pixel whose ray does not surely meet the
// ground, and nothing far below the horizon, whichever way the camera looks.
#include "frontend/SceneFrame.h"
#include "frontend/SkyArea.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using qb::Vec2;
using qb::Vec3;

namespace {

constexpr float kEyeHeight = 12;

struct CameraCase {
    std::string name;
    Vec3 euler;   // degrees: a positive pitch looks down
    std::size_t corners;
};

// Cross products of every edge with the point: all on one side for a convex polygon.
bool inside(const qb::SkyArea& area, const Vec2& p) {
    for (std::size_t i = 0; i < area.count; ++i) {
        const Vec2 a = area.corners[i], b = area.corners[(i + 1) % area.count];
        if ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) < -1e-5f) return false;
    }
    return area.count > 0;
}

// How steeply the ray through a screen point climbs (the sine of its angle to the ground),
// found from the camera's axes rather than from the matrices the cut is found from.
float climb(const qb::CameraView& camera, const qb::ViewSettings& view, const Vec2& at) {
    const float tanHigh = std::tan(camera.fieldOfView * qb::kDegToRad / 2);
    const Vec3 ray = camera.rotation.rotate({0, 0, 1}) + camera.rotation.rotate({1, 0, 0}) * (at.x * tanHigh * view.aspect) +
                     camera.rotation.rotate({0, 1, 0}) * (at.y * tanHigh);
    return ray.y / ray.length();
}

qb::SkyArea areaOf(const qb::CameraView& camera, const qb::ViewSettings& view, float eyeHeight) {
    return qb::skyArea(qb::viewProjection(camera, view).inverse(), camera.position, eyeHeight, view.farPlane);
}

TEST(SkyArea, CoversEveryPixelThatMayShowSkyAndNoneFarBelowTheHorizon) {
    const CameraCase cases[] = {
        {"level", {0, 0, 0}, 4},
        {"pitched up", {-20, 30, 0}, 4},
        {"pitched down to the horizon at the top edge", {30, 0, 0}, 4},
        {"pitched down past it", {45, 0, 0}, 0},
        {"straight down", {90, 0, 0}, 0},
        {"straight up", {-90, 0, 0}, 4},
        {"rolled 90 degrees", {0, 0, 90}, 4},
        {"rolled and pitched up: ground in one corner", {-22, 0, 30}, 5},
        {"rolled and pitched down: sky in one corner", {22, 0, 30}, 3},
        {"upside down", {0, 0, 180}, 4},
    };
    const qb::ViewSettings view;
    const float drop = kEyeHeight / view.farPlane;   // the sine of the ground's far edge below the horizon
    for (const CameraCase& c : cases) {
        qb::CameraView camera;
        camera.position = {30, kEyeHeight - 0.08f, -40};
        camera.rotation = qb::Quat::fromEuler(c.euler);
        const qb::SkyArea area = areaOf(camera, view, kEyeHeight);
        EXPECT_EQ(area.count, c.corners) << c.name;
        int sky = 0, skyLeftOut = 0, groundTaken = 0;
        std::string firstWrong;
        // Pixel centres of a 1280x720 screen, every 8th row and column.
        for (int row = 4; row < 720; row += 8) {
            for (int column = 4; column < 1280; column += 8) {
                const Vec2 at{column / 640.0f - 1, 1 - row / 360.0f};
                const float up = climb(camera, view, at);
                const bool wrong = up >= -drop ? !inside(area, at) : up < -2 * drop && inside(area, at);
                sky += up >= -drop;
                (up >= -drop ? skyLeftOut : groundTaken) += wrong;
                if (wrong && firstWrong.empty()) firstWrong = std::to_string(column) + "," + std::to_string(row);
            }
        }
        EXPECT_EQ(skyLeftOut, 0) << c.name << ": pixels that may show sky left out, first " << firstWrong;
        EXPECT_EQ(groundTaken, 0) << c.name << ": pixels far below the horizon taken in, first " << firstWrong;
        EXPECT_EQ(sky > 0, c.corners > 0) << c.name;
        for (std::size_t i = 0; i < area.count; ++i) {
            EXPECT_LE(std::abs(area.corners[i].x), 1.0f + 1e-6f) << c.name;
            EXPECT_LE(std::abs(area.corners[i].y), 1.0f + 1e-6f) << c.name;
        }
    }
}

TEST(SkyArea, TheWholeScreenWhenTheGroundCannotHideTheSky) {
    const qb::ViewSettings view;
    qb::CameraView camera;
    camera.rotation = qb::Quat::fromEuler({90, 0, 0});   // straight down, where the ground would be
    struct HeightCase {
        const char* name;
        float eyeHeight;
    };
    const HeightCase cases[] = {
        {"under the ground, which faces away", -2},
        {"on it", 0},
        {"so high that the ground lies beyond the far plane", view.farPlane * 1.5f},
        {"no height at all", std::numeric_limits<float>::quiet_NaN()},
    };
    for (const HeightCase& c : cases) {
        camera.position = {0, c.eyeHeight, 0};
        EXPECT_EQ(areaOf(camera, view, c.eyeHeight).count, 4u) << c.name;
    }
    qb::CameraView broken;
    broken.position = {std::numeric_limits<float>::infinity(), 0, 0};
    EXPECT_EQ(areaOf(broken, view, kEyeHeight).count, 4u) << "a camera from bad data";
}

} // namespace
