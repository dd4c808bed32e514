/*
 * Renders a recipe into one buffer of mono samples by adding its tones together, each a wave
 * shaped by an envelope and optionally bent by a glide and a wobble. The noise state starts from a
 * fixed value and runs on from tone to tone, so the order of the tones affects the noise they get.
 */
#include "frontend/SynthRecipe.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace qb {
namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;

float waveAt(Wave wave, float phase, std::uint32_t& noise) {
    switch (wave) {
    case Wave::Sine: return std::sin(kTau * phase);
    case Wave::Square: return phase < 0.5f ? 1.0f : -1.0f;
    case Wave::Triangle: return 4 * std::fabs(phase - 0.5f) - 1;
    case Wave::Saw: return 2 * phase - 1;
    case Wave::Noise:
        noise = noise * 1664525u + 1013904223u;   // the same noise every time the sound is made
        // The top 24 bits divided by 2^23 give 0 to just under 2, hence -1 to just under 1.
        return static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1;
    }
    return 0;
}

float envelope(const Tone& tone, float t) {
    float gain = 1;
    if (tone.attack > 0 && t < tone.attack) gain = t / tone.attack;
    float left = tone.length - t;
    // With a release of 0.05 s, 0.025 s before the end gives half gain; where attack and release
    // overlap, the lower gain wins.
    if (tone.release > 0 && left < tone.release) gain = std::min(gain, std::max(0.0f, left / tone.release));
    return gain;
}

} // namespace

std::vector<float> renderRecipe(const SynthRecipe& recipe, int sampleRate) {
    const auto rate = static_cast<float>(sampleRate);
    float length = recipe.length;
    // A loop keeps its exact length, or its repeats would drift off the beat; other sounds grow to
    // fit their last tone.
    if (!recipe.loops) {
        for (const Tone& tone : recipe.tones) length = std::max(length, tone.start + tone.length);
    }
    std::vector<float> out(static_cast<std::size_t>(std::ceil(length * rate)), 0.0f);
    if (out.empty()) return out;
    std::uint32_t noise = 12345;
    for (const Tone& tone : recipe.tones) {
        auto first = static_cast<std::size_t>(tone.start * rate);
        auto count = static_cast<std::size_t>(tone.length * rate);
        float phase = 0;
        for (std::size_t i = 0; i < count; ++i) {
            float t = static_cast<float>(i) / rate;
            float frequency = tone.frequency;
            if (tone.endFrequency > 0) frequency += (tone.endFrequency - tone.frequency) * t / tone.length;
            if (tone.wobble > 0) frequency *= 1 + tone.wobble * std::sin(kTau * tone.wobbleRate * t);
            float sample = waveAt(tone.wave, phase, noise) * tone.volume * envelope(tone, t);
            // Adding up steps keeps the wave continuous while the frequency changes, and dropping
            // whole turns keeps the phase in the 0..1 that waveAt() expects.
            phase += frequency / rate;
            phase -= std::floor(phase);
            // A looping sound's tail wraps round to its start, so the seam is not heard.
            std::size_t at = first + i;
            if (at >= out.size()) {
                if (!recipe.loops) break;
                // In a 1 s loop at 8000 Hz, a 0.75 s tone starting at 0.5 s fills samples 4000 to
                // 7999, then 0 to 1999.
                at %= out.size();
            }
            out[at] += sample;
        }
    }
    for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
    return out;
}

} // namespace qb
