/*
 * Throws short bursts of shrinking cubes from scene objects. update() drops bursts that are over
 * or whose object is gone, then starts new ones from the queue; draw() adds the cubes to the
 * frame's boxes. No cube is stored: each is worked out again from the burst's seed and age, so
 * both calls need the same clock.
 */
#include "frontend/ParticleBursts.h"

#include "engine/PlaybackQueue.h"
#include "engine/World.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace qb {
namespace {

constexpr float kGravity = 9.8f;
constexpr float kCubeSize = 0.18f;

// The same throw for the same burst every frame.
float spread(std::uint32_t& seed) {
    // Unsigned overflow wraps by design here. The upper 24 bits fit a float exactly, so the result
    // is at least 0 and below 1.
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
}

} // namespace

void ParticleBursts::update(const World& world, PlaybackQueue& queue, double now) {
    std::erase_if(bursts_, [&](const Burst& b) { return !world.alive(b.source) || now - b.start >= b.duration; });
    std::unordered_set<ObjectId> started;
    for (const BurstEvent& event : queue.takeBursts()) {
        const float duration = std::isfinite(event.duration) ? std::clamp(event.duration, 0.0f, 30.0f) : 0.0f;
        // The insert comes last so that a rejected event does not use up its object's one burst
        // per call.
        if (duration <= 0 || !world.alive(event.object) || !started.insert(event.object).second) continue;
        bursts_.push_back({event.object, now, duration, event.color, static_cast<std::uint32_t>(event.object.serial * 7919u + static_cast<std::uint32_t>(event.play))});
    }
}

void ParticleBursts::draw(const World& world, double now, SceneFrame& frame) const {
    auto& boxes = frame.shapes[static_cast<std::size_t>(Shape::Kind::Box)];
    for (const Burst& burst : bursts_) {
        if (!world.alive(burst.source) || !world.activeInHierarchy(burst.source)) continue;
        auto t = static_cast<float>(now - burst.start);
        if (t < 0 || t >= burst.duration) continue;
        Vec3 origin = world.worldPosition(burst.source);
        float size = kCubeSize * (1 - t / burst.duration);
        std::uint32_t seed = burst.seed;
        for (int i = 0; i < kCubesPerBurst; ++i) {
            // Each call moves the seed on, so the order of these three draws is part of the
            // pattern.
            float angle = spread(seed) * 6.2832f;
            float out = 1.5f + 2.5f * spread(seed);
            float up = 3 + 3 * spread(seed);
            Vec3 at{origin.x + std::cos(angle) * out * t, origin.y + up * t - kGravity / 2 * t * t, origin.z + std::sin(angle) * out * t};
            // Cubes that fall back to the source's height slide outwards along it.
            at.y = std::max(at.y, origin.y);
            boxes.push_back({Mat4::pose(at, Quat::fromEuler({angle * 57.3f, t * 360, 0}), {size, size, size}), burst.color});
        }
    }
}

} // namespace qb
