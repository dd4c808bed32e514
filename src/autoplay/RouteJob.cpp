#include "autoplay/RouteJob.h"

#include <limits>

namespace qb::autoplay {
namespace {

constexpr float kDetour = 14;     // metres a coin may add to the way
constexpr float kThrough = 2;     // go on past the goal, so the body arrives at speed

} // namespace

std::vector<P2> RouteJob::stops(P2 from, P2 goal) const {
    std::vector<P2> left;
    for (SceneObject coin : coins_) {
        if (touchable(coin)) left.push_back(poseOf(coin).at);
    }
    std::vector<P2> out;
    P2 at = from;
    while (!left.empty()) {
        std::size_t best = 0;
        float bestDetour = std::numeric_limits<float>::max();
        for (std::size_t k = 0; k < left.size(); ++k) {
            const float detour = distance(at, left[k]) + distance(left[k], goal) - distance(at, goal);
            if (detour < bestDetour) {
                bestDetour = detour;
                best = k;
            }
        }
        if (bestDetour > kDetour) break;
        at = left[best];
        out.push_back(at);
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(best));
    }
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
    for (P2 coin : stops(path.back(), goal)) legTo(coin);
    legTo(goal);
    const P2 last = path.size() >= 2 ? (path.back() - path[path.size() - 2]).unit() : facing(cab.pose().heading);
    path.push_back(goal + last * kThrough);
    cab.pilot.follow(std::move(path), Gear::Forward);
    return true;
}

} // namespace qb::autoplay
