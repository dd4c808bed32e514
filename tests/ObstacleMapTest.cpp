// The bot's routes on its grid of solids: round an obstacle they keep the margin a turning body
// needs, through a gap too narrow for it they still go, and a place beside a solid is moved to
// where the body fits.
#include "autoplay/ObstacleMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

using qb::autoplay::GroundBox;
using qb::autoplay::ObstacleMap;
using qb::autoplay::P2;

constexpr float kClearance = 1.65f, kComfort = 2.9f;   // a tractor's side, and its corners

// The least gap between the route's pieces and the solids' surfaces, sampled every 10 cm.
float leastGap(const std::vector<P2>& route, const std::vector<GroundBox>& solids) {
    float least = std::numeric_limits<float>::max();
    for (std::size_t k = 1; k < route.size(); ++k) {
        const int steps = std::max(1, static_cast<int>(qb::autoplay::distance(route[k - 1], route[k]) / 0.1f));
        for (int i = 0; i <= steps; ++i) {
            const P2 at = route[k - 1] + (route[k] - route[k - 1]) * (static_cast<float>(i) / steps);
            for (const GroundBox& solid : solids) {
                const P2 d = at - solid.center;
                const float across = std::max(0.0f, std::fabs(d.dot(solid.across())) - solid.halfWidth);
                const float along = std::max(0.0f, std::fabs(d.dot(solid.along())) - solid.halfLength);
                least = std::min(least, std::hypot(across, along));
            }
        }
    }
    return least;
}

TEST(ObstacleMapTest, ARouteRoundAnObstacleKeepsTheMarginWhereThereIsRoom) {
    const std::vector<GroundBox> block{{.center = {0, 0}, .halfWidth = 2, .halfLength = 2}};
    const ObstacleMap map(block, {0, -10}, {0, 10}, kClearance, kComfort);
    const auto route = map.route({0, -10}, {0, 10});
    ASSERT_TRUE(route);
    EXPECT_EQ(route->front(), (P2{0, -10}));
    EXPECT_EQ(route->back(), (P2{0, 10}));
    EXPECT_GE(leastGap(*route, block), kComfort - 0.5f);
}

TEST(ObstacleMapTest, AGapNarrowerThanTheMarginIsStillDrivenThrough) {
    // Two long walls with 4 m between them: room for the body's side, not for its corners.
    const std::vector<GroundBox> walls{{.center = {-12, 0}, .halfWidth = 10, .halfLength = 0.5f},
                                       {.center = {12, 0}, .halfWidth = 10, .halfLength = 0.5f}};
    const ObstacleMap map(walls, {0, -8}, {0, 8}, kClearance, kComfort);
    const auto route = map.route({1, -8}, {-1, 8});
    ASSERT_TRUE(route);
    const float gap = leastGap(*route, walls);
    EXPECT_GE(gap, kClearance - 0.3f);
    EXPECT_LE(gap, 2.0f) << "through the gap, not round the walls";
}

TEST(ObstacleMapTest, APlaceBesideASolidIsMovedToWhereTheBodyFits) {
    const std::vector<GroundBox> bale{{.center = {0, 0}, .halfWidth = 0.8f, .halfLength = 0.8f}};
    const ObstacleMap map(bale, {-5, -5}, {5, 5}, kClearance, kComfort);
    const P2 beside{1.5f, 0};
    ASSERT_FALSE(map.open(beside));
    const P2 moved = map.openNear(beside);
    EXPECT_TRUE(map.open(moved));
    EXPECT_LT(qb::autoplay::distance(moved, beside), 1.5f);
    EXPECT_EQ(map.openNear({4, 4}), (P2{4, 4})) << "an open place stays";
}

} // namespace
