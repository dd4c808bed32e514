/*
 * Keeps the playing voices and one volume per key, and sums the voices into the output buffer.
 * play() adds a voice and sets its key's level, so voices with the same key share a volume, which
 * mix() looks up afresh on each call. The public methods lock mutex_; volumeOf() does not, because
 * mix() calls it with the lock held and a std::mutex cannot be locked twice by one thread.
 */
#include "frontend/Mixer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace qb {
namespace {

constexpr float kMasterVolume = 0.8f;
constexpr std::size_t kBlock = 256;   // samples read from a sound at a time

// clamp would let NaN through, so anything not finite becomes silence.
float sane(float volume) { return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f; }

} // namespace

void Mixer::play(SoundKey key, SoundPtr sound, float volume, bool loop) {
    // An empty loop would never advance in mix(), which would then spin forever holding the lock.
    if (!sound || sound->length() == 0) return;
    std::lock_guard lock(mutex_);
    if (voices_.size() >= kMaxVoices) {
        // The oldest sound that will end by itself makes room; loops are kept.
        auto oldest = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.loop; });
        // When every voice is a loop, the new sound is dropped and its key's level stays as it
        // was.
        if (oldest == voices_.end()) return;
        voices_.erase(oldest);
    }
    voices_.push_back({key, std::move(sound), 0, loop});
    auto level = std::find_if(levels_.begin(), levels_.end(), [&](const Level& l) { return l.key == key; });
    if (level == levels_.end()) {
        levels_.push_back({key, sane(volume)});
    } else {
        // This also changes the volume of voices already playing under the key.
        level->volume = sane(volume);
    }
}

void Mixer::stopLoops(SoundKey key) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [&](const Voice& v) { return v.key == key && v.loop; });
}

void Mixer::stop(SoundKey key) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [&](const Voice& v) { return v.key == key; });
    // With the level gone, setVolume() does nothing for this key until it is played again.
    std::erase_if(levels_, [&](const Level& l) { return l.key == key; });
}

void Mixer::setVolume(SoundKey key, float volume) {
    std::lock_guard lock(mutex_);
    for (Level& level : levels_) {
        if (level.key == key) level.volume = sane(volume);
    }
}

void Mixer::setPaused(bool paused) {
    std::lock_guard lock(mutex_);
    paused_ = paused;
}

float Mixer::volumeOf(SoundKey key) const {
    for (const Level& level : levels_) {
        if (level.key == key) return level.volume;
    }
    return 0;
}

void Mixer::mix(float* out, int frames, int channels) {
    const auto samples = static_cast<std::size_t>(std::max(0, frames) * std::max(0, channels));
    // Cleared before the pause test, so a paused mixer puts out silence; its voices keep their
    // positions.
    std::fill(out, out + samples, 0.0f);
    std::lock_guard lock(mutex_);
    if (paused_ || channels <= 0) return;
    std::array<float, kBlock> block{};
    for (Voice& voice : voices_) {
        const Sound& sound = *voice.sound;
        const float gain = volumeOf(voice.key) * kMasterVolume;
        for (int frame = 0; frame < frames;) {
            if (voice.position >= sound.length()) {
                if (!voice.loop) break;
                voice.position = 0;
            }
            // A read ends at the block, the request or the sound, whichever comes first. For 600
            // frames with 100 samples left in a loop of 1000, the reads are 100, 256 and 244.
            const std::size_t count = std::min({kBlock, static_cast<std::size_t>(frames - frame), sound.length() - voice.position});
            sound.read(voice.position, std::span(block.data(), count));
            voice.position += count;
            for (std::size_t i = 0; i < count; ++i, ++frame) {
                for (int c = 0; c < channels; ++c) out[frame * channels + c] += block[i] * gain;
            }
        }
    }
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.position >= v.sound->length(); });
    // Clamped only after all voices are in, since their sum can pass 1 though each stays within
    // it.
    for (std::size_t i = 0; i < samples; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

std::size_t Mixer::voices() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

std::size_t Mixer::voicesOf(SoundKey key) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.key == key; }));
}

} // namespace qb
