#include "engine/Engine.h"

#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/Image.h"

#include <cmath>

namespace qb {

void AudioSource::play() {
    if (clip.empty()) return;
    playing_ = true;
    played_.push_back(clip);
}

void AudioSource::playOneShot(const std::string& oneShot) {
    if (oneShot.empty()) return;
    played_.push_back(oneShot);
}

void AudioSource::stop() { playing_ = false; }

void Image::setFill(float amount) {
    fill_ = std::isfinite(amount) ? std::fmin(1.0f, std::fmax(0.0f, amount)) : 0.0f;
}

void Animator::play(const std::string& state) {
    if (!states.empty() && std::find(states.begin(), states.end(), state) == states.end()) {
        Log::error("Animator on '{0}' has no state \"{1}\"", sceneObject().name(), state);
        return;
    }
    state_ = state;
}

void LegacyAnimation::play(const std::string& clip) { lastClip_ = clip; }

} // namespace qb
