#pragma once
// Mixes the sounds that play into the output stream. The game's thread starts, stops and
// tunes sounds; the audio device's thread calls mix(), which reads each sound a block at a
// time. Each sound belongs to a source key (an audio source of a scene object, or one of the
// window's own) so that it can stop with its source.
#include "frontend/Sound.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace qb {

struct SoundKey {
    std::uint64_t object = 0;   // the object's serial; 0 for the window's own sounds
    std::uint32_t source = 0;   // which audio source of the object
    friend bool operator==(const SoundKey&, const SoundKey&) = default;
};

class Mixer {
public:
    static constexpr std::size_t kMaxVoices = 32;

    void play(SoundKey key, SoundPtr sound, float volume, bool loop);
    void stopLoops(SoundKey key);
    void stop(SoundKey key);
    void setVolume(SoundKey key, float volume);
    void setPaused(bool paused);

    // Writes `frames` frames of `channels` interleaved samples, the same on every channel.
    void mix(float* out, int frames, int channels);

    std::size_t voices() const;
    std::size_t voicesOf(SoundKey key) const;

private:
    struct Voice {
        SoundKey key;
        SoundPtr sound;
        std::size_t position = 0;
        bool loop = false;
    };
    struct Level {
        SoundKey key;
        float volume;
    };
    float volumeOf(SoundKey key) const;

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    std::vector<Level> levels_;
    bool paused_ = false;
};

} // namespace qb
