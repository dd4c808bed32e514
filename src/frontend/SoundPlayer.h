#pragma once
// Plays the sounds the engine queued: each start goes to the mixer (at most the latest few per
// source and frame), a stopped source's loop ends, and the sources that still sound are
// followed: their volume, and silence once their object is gone. Every sound but the music
// also plays at the effects level, so that the player's effects switch holds in every scene.
// A source that plays as its object comes alive is heard from the next update on, once its
// scene's first frames have set its volume (music switched off is never heard at all).
#include "frontend/ClipLibrary.h"
#include "frontend/Mixer.h"

#include "engine/PlaybackQueue.h"

#include "platform/ObjectId.h"

#include <unordered_map>
#include <vector>

namespace qb {

class AudioSource;
class World;

class SoundPlayer {
public:
    // More new clips than this on one source in one frame: only the latest are played.
    static constexpr std::size_t kMaxNewPerFrame = 4;

    SoundPlayer(Mixer& mixer, ClipLibrary& clips) : mixer_(mixer), clips_(clips) {}
    void update(const World& world, PlaybackQueue& queue, bool paused);
    // 0 silences the effects (from the next update on), 1 plays them at their sources' volume.
    void setEffectsLevel(float level) { effects_ = level; }
    std::size_t sounding() const { return sounding_.size(); }

private:
    struct KeyHash {
        std::size_t operator()(const SoundKey& k) const noexcept { return std::hash<std::uint64_t>{}(k.object * 31 + k.source); }
    };
    struct Sounding {
        ObjectId object;
        bool music = false;
        float level = 0;   // as the mixer has it
    };
    float levelOf(const AudioSource& source, bool music) const;
    void follow(const World& world);

    Mixer& mixer_;
    ClipLibrary& clips_;
    std::unordered_map<SoundKey, Sounding, KeyHash> sounding_;
    std::vector<SoundEvent> waiting_;   // starts of sources that came alive, for the next update
    float effects_ = 1;
};

} // namespace qb
