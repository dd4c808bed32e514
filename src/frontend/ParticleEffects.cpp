#include "frontend/ParticleEffects.h"

#include "engine/World.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_set>

namespace qb {
namespace {

constexpr float kGravity = 9.8f;
constexpr float kFloor = 0.03f;   // the ground the scenes stand on; nothing falls through it
constexpr float kTurn = 2 * std::numbers::pi_v<float>;

// How each style's particles look and fly.
struct StyleRule {
    int burst;                 // thrown at once by a play
    float perSecond;           // then, while a looping system goes on
    float size, grow;          // metres across when thrown, and the factor by the end of its life
    float upMin, upMax;        // speed upwards, metres a second
    float outMin, outMax;      // speed outwards
    float gravity;             // a share of the real one; below 0 it rises
    float drag;                // a second's share of speed lost, near enough
    float opacity;
    QuadEdge edge;
    float aspect;              // height over width
    bool tumbles;              // turns and flips in the air
    bool colourful;            // a party's colours beside the system's own
};

constexpr StyleRule kRules[] = {
    // sparks: a bright puff of points bursting out around and over a tractor shown in the garage
    {32, 20, 0.3f, 0.3f, 4, 7.5f, 3.5f, 6.5f, 1, 0.9f, 1, {.fadeFrom = 0.3f}, 1, false, false},
    // confetti: paper bits thrown high that flutter down
    {110, 40, 0.3f, 1, 3, 7, 1.5f, 4.5f, 0.35f, 1.6f, 1, {}, 0.6f, true, true},
    // dust: soft clouds that swell and drift up behind a tool
    {24, 34, 0.6f, 2.8f, 0.3f, 1.1f, 0.3f, 1.1f, -0.03f, 1.4f, 0.7f, {.fadeFrom = 0.15f}, 1, false, false},
    // seeds: grains dropping to the ground
    {30, 50, 0.12f, 1, -0.2f, 1.0f, 0.3f, 1.2f, 1, 0.3f, 1, {}, 0.7f, false, false},
    // spray: a fine mist down from a boom
    {40, 90, 0.22f, 2.4f, -1.2f, 0.2f, 0.3f, 1.2f, 0.5f, 1.2f, 0.7f, {.fadeFrom = 0.25f}, 1, false, false},
};

constexpr Color kParty[] = {{0.9f, 0.22f, 0.27f, 1}, {0.23f, 0.53f, 1, 1}, {0.18f, 0.76f, 0.49f, 1}, {1, 0.37f, 0.64f, 1}, {1, 1, 1, 1}};

const StyleRule& ruleOf(ParticleSystem::Style style) {
    const auto index = static_cast<std::size_t>(style);
    return kRules[index < std::size(kRules) ? index : 0];
}

// The same throws for the same play every run.
float chance(std::uint32_t& seed) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
}

float between(std::uint32_t& seed, float low, float high) { return low + (high - low) * chance(seed); }

float clamped(float value, float low, float high) { return std::isfinite(value) ? std::clamp(value, low, high) : low; }

Color brightened(const Color& c, float by) {
    return {std::min(1.0f, c.r * by), std::min(1.0f, c.g * by), std::min(1.0f, c.b * by), 1};
}

} // namespace

Vec3 ParticleEffects::placeOf(const Particle& p, double now) {
    const StyleRule& rule = ruleOf(p.style);
    const auto age = static_cast<float>(std::max(0.0, now - p.born));
    // Speed lost to drag in proportion to itself, and gravity's pull, both in closed form.
    const float k = std::max(rule.drag, 0.05f);
    const float carried = (1 - std::exp(-k * age)) / k;
    const float fall = -kGravity * rule.gravity * (age - carried) / k;
    Vec3 at = p.from + p.velocity * carried + Vec3{0, fall, 0};
    if (rule.tumbles) {
        at.x += 0.3f * std::sin(2.7f * age + kTurn * p.phase);
        at.z += 0.3f * std::cos(2.3f * age + kTurn * p.phase);
    }
    at.y = std::max(at.y, kFloor);
    return at;
}

void ParticleEffects::update(const World& world, PlaybackQueue& queue, double now) {
    std::erase_if(particles_, [&](const Particle& p) { return !world.alive(p.source) || now - p.born >= p.life; });
    // A looping system goes on while its object is shown; shown again, it plays again.
    std::erase_if(throwers_, [&](const Thrower& t) { return !world.alive(t.play.object) || !world.activeInHierarchy(t.play.object); });
    std::unordered_set<ObjectId> started;
    for (const BurstEvent& play : queue.takeBursts()) {
        if (!world.alive(play.object) || !started.insert(play.object).second) continue;
        start(world, play, now);
    }
    for (Thrower& thrower : throwers_) {
        const StyleRule& rule = ruleOf(thrower.play.style);
        const float life = clamped(thrower.play.duration, 0, kLongestLife);
        // What would already be over is never thrown.
        thrower.next = std::max(thrower.next, now - life);
        for (; thrower.next <= now; thrower.next += 1.0 / rule.perSecond) throwOne(world, thrower.play, thrower.next, thrower.seed);
    }
}

void ParticleEffects::start(const World& world, const BurstEvent& play, double now) {
    if (!(clamped(play.duration, 0, kLongestLife) > 0)) return;
    const bool going = std::any_of(throwers_.begin(), throwers_.end(), [&](const Thrower& t) { return t.play.object == play.object; });
    if (play.loop && going) return;
    std::uint32_t seed = static_cast<std::uint32_t>(play.object.serial * 7919u + static_cast<std::uint32_t>(play.play));
    for (int i = 0; i < ruleOf(play.style).burst; ++i) throwOne(world, play, now, seed);
    if (play.loop) throwers_.push_back({play, now + 1.0 / ruleOf(play.style).perSecond, seed});
}

void ParticleEffects::throwOne(const World& world, const BurstEvent& play, double at, std::uint32_t& seed) {
    if (particles_.size() >= kMostParticles) return;
    const StyleRule& rule = ruleOf(play.style);
    const WorldPose& pose = world.worldPose(play.object);
    const float width = clamped(play.width, 0, 100);
    const Vec3 from = pose.position + pose.rotation.rotate({(chance(seed) - 0.5f) * width, 0, 0});
    const float heading = chance(seed) * kTurn;
    const float out = between(seed, rule.outMin, rule.outMax);
    const Vec3 velocity{std::cos(heading) * out, between(seed, rule.upMin, rule.upMax), std::sin(heading) * out};
    Color color = play.color;
    if (rule.colourful) {
        const auto pick = static_cast<std::size_t>(chance(seed) * (std::size(kParty) + 1));
        if (pick < std::size(kParty)) color = kParty[pick];
    }
    color = brightened(color, between(seed, 0.85f, 1.12f));
    particles_.push_back({play.object, play.style, from, velocity, at, clamped(play.duration, 0, kLongestLife),
                          rule.size * between(seed, 0.75f, 1.25f), color, chance(seed)});
}

void ParticleEffects::draw(const CameraView& camera, double now, SoftQuads& out) const {
    const Vec3 right = camera.rotation.rotate({1, 0, 0});
    const Vec3 up = camera.rotation.rotate({0, 1, 0});
    struct Placed {
        float distance;
        Vec3 at;
        const Particle* particle;
    };
    std::vector<Placed> order;
    order.reserve(particles_.size());
    for (const Particle& p : particles_) {
        if (now < p.born) continue;
        const Vec3 at = placeOf(p, now);
        const Vec3 away = at - camera.position;
        order.push_back({dot(away, away), at, &p});
    }
    // Far first, so that the nearer ones are laid over them.
    std::sort(order.begin(), order.end(), [](const Placed& a, const Placed& b) { return a.distance > b.distance; });
    for (const Placed& placed : order) {
        const Particle& p = *placed.particle;
        const StyleRule& rule = ruleOf(p.style);
        const auto age = static_cast<float>(now - p.born);
        const float t = std::clamp(age / p.life, 0.0f, 1.0f);
        const float size = p.size * (1 + (rule.grow - 1) * t);
        float halfWidth = size / 2, halfHeight = size * rule.aspect / 2, angle = 0;
        if (rule.tumbles) {
            angle = kTurn * p.phase + age * (3 + 4 * p.phase);
            halfWidth *= std::max(0.2f, std::abs(std::cos(age * (5 + 5 * p.phase) + 3 * p.phase)));
        }
        const Vec3 across = right * std::cos(angle) + up * std::sin(angle);
        const Vec3 along = up * std::cos(angle) - right * std::sin(angle);
        const Vec3 a = across * halfWidth, b = along * halfHeight;
        // Soft ones swell in and thin out; solid ones stay whole until near the end.
        const bool soft = rule.edge.fadeFrom < 1;
        const float fade = soft ? (1 - t) * std::min(1.0f, t * 10) : std::min(1.0f, (1 - t) * 5);
        Color color = p.color;
        color.a = rule.opacity * fade;
        out.add({placed.at - a - b, placed.at + a - b, placed.at + a + b, placed.at - a + b}, color, rule.edge);
    }
}

} // namespace qb
