#pragma once
// The steered vehicle's engine, made as it plays. The game's thread says where its pitch,
// loudness and load should go; the sound glides there sample by sample on the audio thread,
// so a change of speed or throttle never clicks or steps. One voice plays it at a time.
#include "frontend/Sound.h"

#include <atomic>
#include <cstdint>

namespace qb {

class EngineHum final : public Sound {
public:
    struct Tune {
        float firing = 0;   // Hz: the engine's beat, which sets its pitch
        float volume = 0;   // 0..1
        float load = 0;     // 0..1: how hard it pulls, which makes it rougher and brighter
    };

    explicit EngineHum(int sampleRate);
    // From any thread; values out of range are brought into it.
    void setTune(Tune tune);
    // Endless: the mixer never reaches its end.
    std::size_t length() const override;
    // Reads on from where the last read ended, whatever `position` says.
    void read(std::size_t position, std::span<float> out) const override;

private:
    std::atomic<float> firing_{0}, volume_{0}, load_{0};
    double rate_;
    // The audio thread's own, hence mutable: where the sound has got to.
    mutable double phase_ = 0;
    mutable float firingNow_ = 0, volumeNow_ = 0, loadNow_ = 0, smoothed_ = 0;
    mutable std::uint32_t noise_ = 22222;
};

} // namespace qb
