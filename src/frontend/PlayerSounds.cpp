#include "frontend/PlayerSounds.h"

#include <algorithm>
#include <cmath>

namespace qb {
namespace {

constexpr float kIdleFiring = 26, kTopFiring = 60, kLoadFiring = 8;   // Hz
constexpr float kIdleVolume = 0.25f, kSpeedVolume = 0.2f, kLoadVolume = 0.15f;
constexpr float kStill = 0.2f;            // metres per second below which the walker stands
constexpr float kWorkFade = 1.0f / 6;     // of full volume per frame
constexpr float kWorkVolume = 0.5f;

float unit(float value) { return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f; }

} // namespace

PlayerSounds::PlayerSounds(Mixer& mixer, ClipLibrary& clips, int sampleRate)
    : mixer_(mixer), clips_(clips), engine_(std::make_shared<EngineHum>(sampleRate)) {
    // The engine runs all along; its tune alone brings it in and out.
    mixer_.play(kEngine, engine_, 1, true);
}

EngineHum::Tune PlayerSounds::engineTune(const DriveReport& drive) {
    const float share = drive.held ? 0 : unit(std::fabs(drive.speed) / std::max(drive.topSpeed, 0.5f));
    // Going forward the throttle pulls; at a stop or backwards the brake does, as it reverses.
    const float load = drive.held ? 0 : std::max(unit(drive.input.throttle), drive.speed <= 0.05f ? unit(drive.input.brake) : 0.0f);
    return {.firing = kIdleFiring + (kTopFiring - kIdleFiring) * share + kLoadFiring * load,
            .volume = kIdleVolume + kSpeedVolume * share + kLoadVolume * load,
            .load = load};
}

void PlayerSounds::update(const Moment& moment) {
    const bool heard = moment.steering && moment.clockRuns && moment.effects > 0;
    EngineHum::Tune tune = engineTune(moment.drive);
    if (!heard || moment.drive.onFoot) tune.volume = 0;
    engine_->setTune(tune);
    walk(moment, heard && moment.drive.onFoot);
    work(moment.working && moment.clockRuns && moment.effects > 0);
    last_ = moment.now;
}

void PlayerSounds::walk(const Moment& moment, bool heard) {
    const float speed = std::isfinite(moment.drive.speed) ? std::fabs(moment.drive.speed) : 0;
    if (!heard || moment.drive.held || speed < kStill) {
        walked_ = kStride;   // the first step of a walk sounds at once
        return;
    }
    walked_ += speed * static_cast<float>(std::max(0.0, moment.now - last_));
    if (walked_ < kStride) return;
    walked_ = std::fmod(walked_, kStride);
    // Every other step a little softer, as one foot falls lighter.
    mixer_.play(kSteps, clips_.clip("footstep").sound, steps_++ % 2 == 0 ? 1.0f : 0.8f, false);
}

void PlayerSounds::work(bool heard) {
    const float target = heard ? kWorkVolume : 0;
    if (heard && !workPlays_) {
        mixer_.play(kWork, clips_.clip("tool_work").sound, 0, true);
        workPlays_ = true;
    }
    if (!workPlays_) return;
    workLevel_ = workLevel_ < target ? std::min(target, workLevel_ + kWorkFade) : std::max(target, workLevel_ - kWorkFade);
    mixer_.setVolume(kWork, workLevel_);
    if (workLevel_ == 0 && !heard) {
        mixer_.stopLoops(kWork);
        workPlays_ = false;
    }
}

} // namespace qb
