/*
 * Hands each frame's sound events to the mixer and then keeps what sounds in step with its audio
 * source. Voices are known by a key of object serial and source number; `sounding_` holds the last
 * level sent for each key, which `follow` compares with the source's present one. Events marked as
 * created are held in `waiting_` for one update.
 */
#include "frontend/SoundPlayer.h"

#include "engine/World.h"

#include "platform/AudioSource.h"

#include <utility>

namespace qb {
namespace {

// The object's audio source of that number, if the object is still there.
const AudioSource* sourceOf(const World& world, ObjectId object, std::uint32_t index) {
    if (!world.alive(object)) return nullptr;
    for (const auto& component : world.get(object).components) {
        // The index is counted down only when the component is an audio source, so index 1 passes
        // over the first source and returns the second, whatever lies between.
        if (auto* source = dynamic_cast<const AudioSource*>(component.get()); source && index-- == 0) return source;
    }
    return nullptr;
}

} // namespace

// The effects level leaves music alone.
float SoundPlayer::levelOf(const AudioSource& source, bool music) const { return music ? source.volume : source.volume * effects_; }

void SoundPlayer::update(const World& world, PlaybackQueue& queue, bool paused) {
    mixer_.setPaused(paused);
    // Empties the member as it takes last update's events, which go first; those held below then
    // wait for the next update.
    std::vector<SoundEvent> events = std::exchange(waiting_, {});
    for (SoundEvent& event : queue.takeSounds()) {
        const auto same = [&](const SoundEvent& w) { return w.object == event.object && w.source == event.source; };
        // A stop also drops the starts held for that source, or a loop would begin on the next
        // update, after its own stop.
        if (event.kind == SoundEvent::Kind::StopLoop) std::erase_if(waiting_, same);
        if (event.created) {
            waiting_.push_back(std::move(event));
        } else {
            events.push_back(std::move(event));
        }
    }
    // A flood on one source: count its starts, then skip all but the last few.
    std::unordered_map<SoundKey, std::size_t, KeyHash> toSkip;
    for (const SoundEvent& event : events) {
        if (event.kind == SoundEvent::Kind::Start) ++toSkip[{event.object.serial, event.source}];
    }
    // Turns each count of starts into the number to skip: two over the limit skips the first two.
    for (auto& [key, starts] : toSkip) starts = starts > kMaxNewPerFrame ? starts - kMaxNewPerFrame : 0;
    for (const SoundEvent& event : events) {
        const SoundKey key{event.object.serial, event.source};
        if (event.kind == SoundEvent::Kind::StopLoop) {
            // Stops are not counted or skipped, so a flood of starts cannot swallow one.
            mixer_.stopLoops(key);
            continue;
        }
        if (std::size_t& skip = toSkip[key]; skip > 0) {
            --skip;
            continue;
        }
        const AudioSource* source = sourceOf(world, event.object, event.source);
        if (!source) continue;
        // Playing a loop again restarts it rather than doubling it.
        if (event.loop) mixer_.stopLoops(key);
        const Clip clip = clips_.clip(event.clip);
        const float level = levelOf(*source, clip.music);
        mixer_.play(key, clip.sound, level, event.loop);
        sounding_[key] = {event.object, clip.music, level};
    }
    follow(world);
}

void SoundPlayer::follow(const World& world) {
    for (auto it = sounding_.begin(); it != sounding_.end();) {
        auto& [key, sounding] = *it;
        const AudioSource* source = sourceOf(world, sounding.object, key.source);
        // With the object or its source gone, nothing could set the level any more, so its voices
        // end here.
        if (!source) mixer_.stop(key);
        if (source && sounding.level != levelOf(*source, sounding.music)) {
            sounding.level = levelOf(*source, sounding.music);
            mixer_.setVolume(key, sounding.level);
        }
        // Erased last, since `key` and `sounding` refer into the entry; `erase` returns the next
        // one to visit.
        it = (!source || mixer_.voicesOf(key) == 0) ? sounding_.erase(it) : std::next(it);
    }
}

} // namespace qb
