#pragma once
// The sound card, fed by a Mixer on SDL's audio thread. Without a sound device the game runs
// silent.
#include "frontend/Mixer.h"

#include <SDL.h>

namespace qb {

class AudioDevice {
public:
    static constexpr int kSampleRate = 44100;

    explicit AudioDevice(Mixer& mixer) : mixer_(mixer) {}
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    ~AudioDevice();

    // False, with the reason logged, when no device could be opened.
    bool open();

private:
    static void fill(void* self, Uint8* stream, int bytes);
    Mixer& mixer_;
    SDL_AudioDeviceID device_ = 0;
    int channels_ = 2;
};

} // namespace qb
