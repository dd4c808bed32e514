#include "frontend/ClipLibrary.h"

#include "frontend/SynthRecipe.h"

#include "platform/Log.h"

namespace qb {

Samples ClipLibrary::samples(const std::string& clip) {
    ClipMatch match = matchClip(clip);
    if (match.fallback && reported_.insert(clip).second) {
        Log::error("No sound is made for clip '{0}'; it plays a blip", clip);
    }
    auto it = byRecipe_.find(match.recipe);
    if (it == byRecipe_.end()) {
        auto made = std::make_shared<const std::vector<float>>(renderRecipe(buildRecipe(match.recipe), sampleRate_));
        it = byRecipe_.emplace(std::string(match.recipe), std::move(made)).first;
    }
    return it->second;
}

} // namespace qb
