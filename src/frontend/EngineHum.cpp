#include "frontend/EngineHum.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace qb {
namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;
constexpr float kMaxFiring = 400;
constexpr float kPitchGlide = 0.12f;    // seconds to come most of the way to a new pitch
constexpr float kVolumeGlide = 0.08f;
constexpr float kPulseDecay = 5;        // how sharply each firing dies away within its cycle
const float kPulseMean = (1 - std::exp(-kPulseDecay)) / kPulseDecay;

float sane(float value, float high) { return std::isfinite(value) ? std::clamp(value, 0.0f, high) : 0.0f; }

float glideStep(double rate, float seconds) { return 1 - static_cast<float>(std::exp(-1 / (seconds * rate))); }

} // namespace

EngineHum::EngineHum(int sampleRate) : rate_(std::max(1, sampleRate)) {}

void EngineHum::setTune(Tune tune) {
    firing_.store(sane(tune.firing, kMaxFiring), std::memory_order_relaxed);
    volume_.store(sane(tune.volume, 1), std::memory_order_relaxed);
    load_.store(sane(tune.load, 1), std::memory_order_relaxed);
}

// Endless in practice: the largest length a size holds (a day of sound where sizes are 32 bits,
// as in the browser, and a looping hum starts again after it).
std::size_t EngineHum::length() const { return std::numeric_limits<std::size_t>::max(); }

void EngineHum::read(std::size_t, std::span<float> out) const {
    const float firing = firing_.load(std::memory_order_relaxed);
    const float volume = volume_.load(std::memory_order_relaxed);
    const float load = load_.load(std::memory_order_relaxed);
    const float pitchStep = glideStep(rate_, kPitchGlide), volumeStep = glideStep(rate_, kVolumeGlide);
    for (float& sample : out) {
        firingNow_ += (firing - firingNow_) * pitchStep;
        volumeNow_ += (volume - volumeNow_) * volumeStep;
        loadNow_ += (load - loadNow_) * volumeStep;
        phase_ += firingNow_ / rate_;
        phase_ -= std::floor(phase_);
        const auto p = static_cast<float>(phase_);
        // Each firing is a knock that dies away, with two overtones for body.
        const float pulse = std::exp(-kPulseDecay * p);
        noise_ = noise_ * 1664525u + 1013904223u;
        const float grit = (static_cast<float>(noise_ >> 8) / static_cast<float>(1u << 23) - 1) * pulse * loadNow_ * 0.35f;
        const float raw = 0.7f * (pulse - kPulseMean) + 0.3f * std::sin(kTau * 2 * p) + 0.12f * std::sin(kTau * 3 * p) + grit;
        // Harder work opens the sound up.
        smoothed_ += (raw - smoothed_) * (0.06f + 0.25f * loadNow_);
        sample = std::clamp(smoothed_ * volumeNow_, -1.0f, 1.0f);
    }
}

} // namespace qb
