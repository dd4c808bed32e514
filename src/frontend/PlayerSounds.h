#pragma once
// The sounds of what the player does: the engine of what they drive, its pitch and loudness
// following speed and throttle (an idle when still); footsteps while they walk; the rattle of a
// tool at work. They are the window's own voices in the mixer, at the effects level, and hush
// while the game's clock stands still.
#include "frontend/ClipLibrary.h"
#include "frontend/EngineHum.h"
#include "frontend/Mixer.h"

#include "sdk/vehicle/VehiclePackage.h"

#include <memory>

namespace qb {

class PlayerSounds {
public:
    static constexpr SoundKey kEngine{0, 1}, kSteps{0, 2}, kWork{0, 3};
    static constexpr float kStride = 0.9f;   // metres between footsteps, at the farmer's jog

    // What the window knows of the player this frame.
    struct Moment {
        DriveReport drive;      // as the vehicle package last told it
        bool steering = false;  // the report's body is still there and shown
        bool working = false;   // a field tool works
        bool clockRuns = true;  // the game's clock goes on (not frozen behind a panel)
        float effects = 1;      // the player's effects switch: 0 or 1
        double now = 0;         // the game's clock, seconds
    };

    PlayerSounds(Mixer& mixer, ClipLibrary& clips, int sampleRate);
    void update(const Moment& moment);

    // Where the engine of a vehicle driven so goes.
    static EngineHum::Tune engineTune(const DriveReport& drive);
    int steps() const { return steps_; }

private:
    void walk(const Moment& moment, bool heard);
    void work(bool heard);

    Mixer& mixer_;
    ClipLibrary& clips_;
    std::shared_ptr<EngineHum> engine_;
    float walked_ = kStride;   // metres since the last step
    double last_ = 0;          // the clock at the last update
    int steps_ = 0;
    float workLevel_ = 0;
    bool workPlays_ = false;
};

} // namespace qb
