/*
 * Opens an SDL output for stereo float samples and lets its callback pull sound from the mixer,
 * which must therefore outlive this object.
 */
#include "frontend/AudioDevice.h"

#include "platform/Log.h"

namespace qb {

AudioDevice::~AudioDevice() {
    if (device_) SDL_CloseAudioDevice(device_);
}

bool AudioDevice::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::info("No sound: {0}", SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    // SDL converts the rate and the layout when the card wants others.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        Log::info("No sound: {0}", SDL_GetError());
        return false;
    }
    // Stored before the device is unpaused, because fill() divides by it on the audio thread.
    channels_ = have.channels;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioDevice::fill(void* self, Uint8* stream, int bytes) {
    auto* device = static_cast<AudioDevice*>(self);
    // A frame is one sample per channel: 8192 bytes / 4 / 2 channels = 1024 frames.
    int frames = bytes / static_cast<int>(sizeof(float)) / device->channels_;
    device->mixer_.mix(reinterpret_cast<float*>(stream), frames, device->channels_);
}

} // namespace qb
