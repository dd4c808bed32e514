#pragma once
// The particle systems the game plays, drawn as little quads that face the camera. A play throws
// a burst of particles at once; a looping system then keeps throwing them while its object stays
// shown. Once thrown, a particle flies on by itself for its life (a tool that stops for a moment
// does not wipe its dust away); all of them go with their system's object. They run on scaled
// time, so a paused game holds them still.
#include "frontend/SceneFrame.h"
#include "frontend/SoftQuads.h"

#include "engine/PlaybackQueue.h"

#include <cstdint>
#include <vector>

namespace qb {

class World;

class ParticleEffects {
public:
    static constexpr std::size_t kMostParticles = 3000;   // beyond this nothing more is thrown
    static constexpr float kLongestLife = 30;             // seconds

    // Takes the plays the engine queued (several of one system in a frame count once), throws
    // what is due and forgets the particles whose life is over.
    void update(const World& world, PlaybackQueue& queue, double now);
    // Adds the live particles, the farthest first, as quads facing `camera`.
    void draw(const CameraView& camera, double now, SoftQuads& out) const;

    std::size_t particles() const { return particles_.size(); }
    std::size_t throwing() const { return throwers_.size(); }   // looping systems going on

    struct Particle {
        ObjectId source;
        ParticleSystem::Style style;
        Vec3 from, velocity;
        double born;
        float life, size;
        Color color;
        float phase;   // 0..1, this particle's own turn and flutter
    };
    // Where a particle is at `now`.
    static Vec3 placeOf(const Particle& particle, double now);
    const std::vector<Particle>& live() const { return particles_; }

private:
    struct Thrower {
        BurstEvent play;
        double next;   // when the next particle is due
        std::uint32_t seed;
    };
    void start(const World& world, const BurstEvent& play, double now);
    void throwOne(const World& world, const BurstEvent& play, double at, std::uint32_t& seed);

    std::vector<Particle> particles_;
    std::vector<Thrower> throwers_;
};

} // namespace qb
