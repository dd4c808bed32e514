#include "frontend/ParticleBursts.h"

#include "engine/World.h"

#include "platform/ParticleSystem.h"

#include <algorithm>
#include <cmath>

namespace qb {
namespace {

constexpr float kGravity = 9.8f;
constexpr float kCubeSize = 0.18f;

// The same throw for the same burst every frame.
float spread(std::uint32_t& seed) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
}

const ParticleSystem* particlesOf(const ObjectRecord& record) {
    for (const auto& component : record.components) {
        if (auto* particles = dynamic_cast<const ParticleSystem*>(component.get())) return particles;
    }
    return nullptr;
}

} // namespace

void ParticleBursts::update(const World& world, double now) {
    std::erase_if(bursts_, [&](const Burst& b) { return !world.alive(b.source) || now - b.start >= b.duration; });
    std::unordered_map<ObjectId, int> seen;
    auto visit = [&](auto& self, ObjectId id) -> void {
        const ObjectRecord& record = world.get(id);
        if (const ParticleSystem* particles = particlesOf(record)) {
            int before = played_.contains(id) ? played_.at(id) : 0;
            float duration = std::isfinite(particles->duration) ? std::clamp(particles->duration, 0.0f, 30.0f) : 0.0f;
            if (particles->timesPlayed() > before && duration > 0) {
                bursts_.push_back({id, now, duration, particles->color, static_cast<std::uint32_t>(id.serial * 7919u + particles->timesPlayed())});
            }
            seen[id] = particles->timesPlayed();
        }
        for (ObjectId child : record.children) self(self, child);
    };
    for (ObjectId root : world.roots()) visit(visit, root);
    played_ = std::move(seen);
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
            float angle = spread(seed) * 6.2832f;
            float out = 1.5f + 2.5f * spread(seed);
            float up = 3 + 3 * spread(seed);
            Vec3 at{origin.x + std::cos(angle) * out * t, origin.y + up * t - kGravity / 2 * t * t, origin.z + std::sin(angle) * out * t};
            at.y = std::max(at.y, origin.y);
            boxes.push_back({Mat4::pose(at, Quat::fromEuler({angle * 57.3f, t * 360, 0}), {size, size, size}), burst.color});
        }
    }
}

} // namespace qb
