/*
 * Component calls that change their own state first and, for sounds and particles, then post an
 * event to the engine's playback queue. Plays are posted only while the audience check passes, yet
 * the component records them either way. Sound events name their source by object and position.
 */
#include "engine/Engine.h"

#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/Image.h"
#include "platform/ParticleSystem.h"

#include <cmath>

namespace qb {
namespace {

// The queue a play goes to when someone listens and its object is shown and staying.
PlaybackQueue* audience(const Component& component) {
    // Asked first because current() asserts that an engine exists; without one, a play changes
    // only the component.
    if (!Engine::running()) return nullptr;
    Engine& engine = Engine::current();
    const ObjectRecord* record = engine.world().tryGet(component.ownerId());
    if (!engine.playback().listening() || !record || record->destroyPending) return nullptr;
    if (!engine.world().activeInHierarchy(component.ownerId())) return nullptr;
    return &engine.playback();
}

} // namespace

std::uint32_t AudioSource::sourceIndex() const {
    std::uint32_t index = 0;
    // Counts the audio sources ahead of this one: on an object with an image, a source, a button
    // and a second source, the second source gets 1.
    for (const auto& component : Engine::current().world().get(ownerId()).components) {
        if (component.get() == this) break;
        if (dynamic_cast<const AudioSource*>(component.get())) ++index;
    }
    return index;
}

void AudioSource::announce(const std::string& started, bool looping) {
    if (PlaybackQueue* queue = audience(*this)) {
        queue->add(SoundEvent{.kind = SoundEvent::Kind::Start, .object = ownerId(), .source = sourceIndex(), .clip = started, .loop = looping});
    }
}

void AudioSource::play() {
    if (clip.empty()) return;
    playing_ = true;
    played_.push_back(clip);
    announce(clip, loop);
}

void AudioSource::playOneShot(const std::string& oneShot) {
    if (oneShot.empty()) return;
    played_.push_back(oneShot);
    // Looping only when it is the source's own looping clip. playing_ stays as it was, so stop()
    // posts nothing for a one-shot alone.
    announce(oneShot, loop && oneShot == clip);
}

// A stopped loop stops wherever its object is: hidden objects keep their sounds.
void AudioSource::stop() {
    if (playing_ && Engine::running() && Engine::current().world().alive(ownerId())) {
        Engine::current().playback().add(SoundEvent{.kind = SoundEvent::Kind::StopLoop, .object = ownerId(), .source = sourceIndex(), .clip = {}, .loop = false});
    }
    playing_ = false;
}

void ParticleSystem::play() {
    ++timesPlayed_;
    if (PlaybackQueue* queue = audience(*this)) queue->add(BurstEvent{ownerId(), color, duration, style, width, loop, timesPlayed_});
}

void Image::setFill(float amount) {
    // NaN and infinities become 0; finite values are clamped, so 1.7 gives 1 and -0.2 gives 0.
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
