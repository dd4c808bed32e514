#pragma once
// Driving (or walking) to a goal, with the coins that lie near the way picked up on it.
#include "autoplay/Job.h"

#include <vector>

namespace qb::autoplay {

class RouteJob : public Job {
public:
    RouteJob(SceneObject goal, std::vector<SceneObject> coins) : goal_(goal), coins_(std::move(coins)) {}
    bool next(Cab& cab) override;

private:
    // The coins to take on the way, in the order they are taken.
    std::vector<P2> stops(const ObstacleMap& map, P2 from, P2 goal) const;

    SceneObject goal_;
    std::vector<SceneObject> coins_;
};

} // namespace qb::autoplay
