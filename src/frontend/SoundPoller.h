#pragma once
// Plays what the scene's audio sources were asked to play. Each frame it looks at every audio
// source: clips added to its played() list since the last look start, a looping clip runs while
// its source is playing, the source's volume follows, and the sounds of a source whose object
// is gone stop.
#include "frontend/Mixer.h"
#include "frontend/SynthRecipe.h"

#include <map>
#include <set>
#include <string>
#include <unordered_map>

namespace qb {

class World;
class AudioSource;

// Renders each recipe once, on first use.
class ClipLibrary {
public:
    explicit ClipLibrary(int sampleRate) : sampleRate_(sampleRate) {}
    Samples samples(const std::string& clip);

private:
    int sampleRate_;
    std::map<std::string, Samples, std::less<>> byRecipe_;
    std::set<std::string, std::less<>> reported_;
};

class SoundPoller {
public:
    // More new clips than this on one source in one frame: only the latest are played.
    static constexpr std::size_t kMaxNewPerFrame = 4;

    SoundPoller(Mixer& mixer, ClipLibrary& clips) : mixer_(mixer), clips_(clips) {}
    void poll(const World& world, bool paused);

private:
    struct Heard {
        std::size_t played = 0;
        bool looping = false;
        float volume = -1;
        std::uint64_t frame = 0;   // the last poll that saw the source
    };
    struct KeyHash {
        std::size_t operator()(const SoundKey& k) const noexcept { return std::hash<std::uint64_t>{}(k.object * 31 + k.source); }
    };
    void listen(SoundKey key, const AudioSource& source);

    Mixer& mixer_;
    ClipLibrary& clips_;
    std::unordered_map<SoundKey, Heard, KeyHash> sources_;
    std::uint64_t polls_ = 0;
};

} // namespace qb
