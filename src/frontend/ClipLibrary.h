#pragma once
// The sound of each clip name, made from its recipe at first use. Nothing is rendered ahead:
// the mixer reads a sound block by block as it plays.
#include "frontend/Sound.h"

#include <map>
#include <set>
#include <string>

namespace qb {

struct Clip {
    SoundPtr sound;
    bool music = false;   // a tune, which the effects setting leaves alone
};

class ClipLibrary {
public:
    explicit ClipLibrary(int sampleRate) : sampleRate_(sampleRate) {}
    // A name with no sound of its own plays a blip, reported once.
    Clip clip(const std::string& name);

private:
    int sampleRate_;
    std::map<std::string, Clip, std::less<>> byRecipe_;
    std::set<std::string, std::less<>> reported_;
};

} // namespace qb
