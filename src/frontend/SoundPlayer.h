#pragma once
// Plays the sounds the engine queued: each start goes to the mixer (at most the latest few per
// source and frame), a stopped source's loop ends, and the sources that still sound are
// followed: their volume, and silence once their object is gone.
#include "frontend/ClipLibrary.h"
#include "frontend/Mixer.h"

#include "platform/ObjectId.h"

#include <unordered_map>

namespace qb {

class World;
class PlaybackQueue;

class SoundPlayer {
public:
    // More new clips than this on one source in one frame: only the latest are played.
    static constexpr std::size_t kMaxNewPerFrame = 4;

    SoundPlayer(Mixer& mixer, ClipLibrary& clips) : mixer_(mixer), clips_(clips) {}
    void update(const World& world, PlaybackQueue& queue, bool paused);
    std::size_t sounding() const { return sounding_.size(); }

private:
    struct KeyHash {
        std::size_t operator()(const SoundKey& k) const noexcept { return std::hash<std::uint64_t>{}(k.object * 31 + k.source); }
    };
    struct Sounding {
        ObjectId object;
        float volume = 0;
    };
    void follow(const World& world);

    Mixer& mixer_;
    ClipLibrary& clips_;
    std::unordered_map<SoundKey, Sounding, KeyHash> sounding_;
};

} // namespace qb
