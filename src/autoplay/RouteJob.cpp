#include "autoplay/RouteJob.h"

#include <algorithm>
#include <limits>

namespace qb::autoplay {
namespace {

constexpr float kDetour = 14;     // metres a coin may add to the way, there and back
constexpr float kThrough = 2;     // go on past the goal, so the body arrives at speed

} // namespace

std::vector<P2> RouteJob::stops(const ObstacleMap& map, P2 from, P2 goal) const {
    // Coins are taken in the order the way to the goal passes them: on a winding road the
    // straight line to the goal says nothing about what comes first.
    const std::vector<P2> way = map.route(from, goal).value_or(std::vector<P2>{from, goal});
    std::vector<std::pair<float, P2>> picked;
    for (SceneObject coin : coins_) {
        if (!touchable(coin)) continue;
        const P2 at = map.openNear(poseOf(coin).at);
        float bestGap = std::numeric_limits<float>::max(), bestAlong = 0, along = 0;
        P2 bestPoint = way.front();
        for (std::size_t k = 1; k < way.size(); ++k) {
            const P2 piece = way[k] - way[k - 1];
            const float length = piece.length();
            const float t = length > 1e-6f ? std::clamp((at - way[k - 1]).dot(piece) / (length * length), 0.0f, 1.0f) : 0.0f;
            const P2 point = way[k - 1] + piece * t;
            if (distance(point, at) < bestGap) {
                bestGap = distance(point, at);
                bestAlong = along + length * t;
                bestPoint = point;
            }
            along += length;
        }
        // There and back again, and only where nothing stands between.
        if (2 * bestGap <= kDetour && map.clearLine(bestPoint, at)) picked.emplace_back(bestAlong, at);
    }
    std::sort(picked.begin(), picked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<P2> out;
    for (const auto& [along, at] : picked) out.push_back(at);
    return out;
}

bool RouteJob::next(Cab& cab) {
    if (!touchable(goal_)) return false;
    const P2 goal = colliderBox(goal_).value_or(GroundBox{poseOf(goal_).at}).center;
    std::vector<P2> path{cab.pose().at};
    auto legTo = [&](P2 to) {
        auto piece = cab.map.route(path.back(), to).value_or(std::vector<P2>{path.back(), to});
        path.insert(path.end(), piece.begin() + 1, piece.end());
    };
    // A coin beside a solid is taken from the nearest place the body fits; its reach does the rest.
    for (P2 coin : stops(cab.map, path.back(), goal)) legTo(coin);
    legTo(goal);
    const P2 last = path.size() >= 2 ? (path.back() - path[path.size() - 2]).unit() : facing(cab.pose().heading);
    path.push_back(goal + last * kThrough);
    cab.pilot.follow(std::move(path), Gear::Forward);
    return true;
}

} // namespace qb::autoplay
