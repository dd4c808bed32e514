#include "frontend/RecipeSound.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qb {
namespace {

constexpr double kTau = 2 * std::numbers::pi;

// Cycles of the tone `t` seconds in: the integral of its frequency, gliding linearly and
// wobbling, worked out in closed form so that any block can start anywhere.
double cyclesAt(const Tone& tone, double t) {
    const double f0 = tone.frequency;
    const double glide = tone.endFrequency > 0 ? (tone.endFrequency - tone.frequency) / tone.length : 0;
    double cycles = f0 * t + glide * t * t / 2;
    if (tone.wobble > 0 && tone.wobbleRate > 0) {
        const double w = kTau * tone.wobbleRate;
        cycles += tone.wobble * (f0 * (1 - std::cos(w * t)) / w + glide * (std::sin(w * t) / (w * w) - t * std::cos(w * t) / w));
    }
    return cycles;
}

// The same noise every time the sound is made, whichever block asks for it.
float noiseAt(std::uint32_t seed, std::size_t sample) {
    std::uint32_t h = seed ^ static_cast<std::uint32_t>(sample * 2654435761u);
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return static_cast<float>(h >> 8) / static_cast<float>(1u << 23) - 1;
}

// Noise at `rate` points a second, eased from one point to the next: the higher the rate, the
// brighter the noise. A rate of 0 is white noise, a new value every sample.
float noiseAt(const Tone& tone, std::uint32_t seed, std::size_t sample, double t) {
    if (tone.frequency <= 0) return noiseAt(seed, sample);
    const double x = t * tone.frequency;
    const auto point = static_cast<std::size_t>(x);
    const auto along = static_cast<float>(x - static_cast<double>(point));
    const float a = noiseAt(seed, point), b = noiseAt(seed, point + 1);
    return a + (b - a) * along * along * (3 - 2 * along);
}

float waveAt(Wave wave, double cycles) {
    const auto phase = static_cast<float>(cycles - std::floor(cycles));
    switch (wave) {
    case Wave::Sine: return std::sin(static_cast<float>(kTau) * phase);
    case Wave::Square: return phase < 0.5f ? 1.0f : -1.0f;
    case Wave::Triangle: return 4 * std::fabs(phase - 0.5f) - 1;
    case Wave::Saw: return 2 * phase - 1;
    case Wave::Noise: return 0;
    }
    return 0;
}

float envelope(const Tone& tone, float t) {
    float gain = 1;
    if (tone.attack > 0 && t < tone.attack) gain = t / tone.attack;
    float left = tone.length - t;
    if (tone.release > 0 && left < tone.release) gain = std::min(gain, std::max(0.0f, left / tone.release));
    return gain;
}

std::size_t samplesOf(float seconds, double rate) {
    return std::isfinite(seconds) && seconds > 0 ? static_cast<std::size_t>(seconds * rate) : 0;
}

} // namespace

RecipeSound::RecipeSound(const SynthRecipe& recipe, int sampleRate) : rate_(std::max(1, sampleRate)) {
    float seconds = recipe.length;
    if (!recipe.loops) {
        for (const Tone& tone : recipe.tones) seconds = std::max(seconds, tone.start + tone.length);
    }
    length_ = static_cast<std::size_t>(std::ceil(std::max(0.0f, seconds) * static_cast<float>(rate_)));
    std::uint32_t seed = 12345;
    for (const Tone& tone : recipe.tones) {
        seed = seed * 1664525u + 1013904223u;
        Placed placed{tone, samplesOf(tone.start, rate_), samplesOf(tone.length, rate_), seed};
        // A one-shot ends with its last tone; a loop's tones wrap round once.
        if (placed.first >= length_) continue;
        placed.count = std::min(placed.count, recipe.loops ? length_ : length_ - placed.first);
        placed_.push_back(placed);
    }
    std::stable_sort(placed_.begin(), placed_.end(), [](const Placed& a, const Placed& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < placed_.size(); ++i) {
        longest_ = std::max(longest_, placed_[i].count);
        if (placed_[i].first + placed_[i].count > length_) wrapping_.push_back(i);
    }
}

void RecipeSound::add(const Placed& placed, std::size_t from, std::span<float> out) const {
    const std::size_t begin = std::max(from, placed.first);
    const std::size_t end = std::min(from + out.size(), placed.first + placed.count);
    const Tone& tone = placed.tone;
    for (std::size_t at = begin; at < end; ++at) {
        const std::size_t i = at - placed.first;
        const double t = static_cast<double>(i) / rate_;
        const float wave = tone.wave == Wave::Noise ? noiseAt(tone, placed.seed, i, t) : waveAt(tone.wave, cyclesAt(tone, t));
        out[at - from] += wave * tone.volume * envelope(tone, static_cast<float>(t));
    }
}

void RecipeSound::read(std::size_t position, std::span<float> out) const {
    std::fill(out.begin(), out.end(), 0.0f);
    const std::size_t end = position + out.size();
    // Only tones that started within the longest tone's length before the block can sound in it.
    const std::size_t earliest = position > longest_ ? position - longest_ : 0;
    auto first = std::lower_bound(placed_.begin(), placed_.end(), earliest, [](const Placed& p, std::size_t at) { return p.first < at; });
    for (auto it = first; it != placed_.end() && it->first < end; ++it) add(*it, position, out);
    // The tails of the last tones, heard again at the start of the next round.
    for (std::size_t index : wrapping_) add(placed_[index], position + length_, out);
    for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
}

std::vector<float> renderRecipe(const SynthRecipe& recipe, int sampleRate) {
    const RecipeSound sound(recipe, sampleRate);
    std::vector<float> out(sound.length(), 0.0f);
    sound.read(0, out);
    return out;
}

} // namespace qb
