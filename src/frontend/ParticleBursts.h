#pragma once
// Particle systems seen as bursts: each queued play throws a handful of little cubes of the system's
// colour up and out from its object; they fall and shrink away over the system's duration.
// Bursts run on scaled time, so a paused game holds them still.
#include "frontend/SceneFrame.h"

#include <cstdint>
#include <vector>

namespace qb {

class World;
class PlaybackQueue;

class ParticleBursts {
public:
    static constexpr int kCubesPerBurst = 14;

    // Starts a burst for each system the engine queued a play of (several plays in one frame
    // make one burst) and forgets bursts that are over.
    void update(const World& world, PlaybackQueue& queue, double now);
    // Adds the cubes of the live bursts of active objects to the frame.
    void draw(const World& world, double now, SceneFrame& frame) const;
    std::size_t live() const { return bursts_.size(); }

private:
    struct Burst {
        ObjectId source;
        double start;
        float duration;
        Color color;
        std::uint32_t seed;
    };
    std::vector<Burst> bursts_;
};

} // namespace qb
