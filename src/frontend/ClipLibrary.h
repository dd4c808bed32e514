#pragma once
// The samples of each clip name, rendered from its recipe once, on first use.
#include "frontend/Mixer.h"

#include <map>
#include <set>
#include <string>

namespace qb {

class ClipLibrary {
public:
    explicit ClipLibrary(int sampleRate) : sampleRate_(sampleRate) {}
    // A name with no sound of its own plays a blip, reported once.
    Samples samples(const std::string& clip);

private:
    int sampleRate_;
    std::map<std::string, Samples, std::less<>> byRecipe_;
    std::set<std::string, std::less<>> reported_;
};

} // namespace qb
