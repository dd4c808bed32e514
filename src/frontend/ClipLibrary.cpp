/*
 * Resolves a clip name to a recipe, synthesises that recipe once and returns copies of the cached
 * Clip, which share one sound.
 */
#include "frontend/ClipLibrary.h"

#include "frontend/RecipeSound.h"
#include "frontend/SynthRecipe.h"

#include "platform/Log.h"

namespace qb {

Clip ClipLibrary::clip(const std::string& name) {
    ClipMatch match = matchClip(name);
    if (match.fallback && reported_.insert(name).second) {
        Log::error("No sound is made for clip '{0}'; it plays a blip", name);
    }
    // Keyed by recipe, so differently named clips matching one recipe reuse its sound.
    auto it = byRecipe_.find(match.recipe);
    if (it == byRecipe_.end()) {
        const SynthRecipe recipe = buildRecipe(match.recipe);
        it = byRecipe_.emplace(std::string(match.recipe), Clip{std::make_shared<RecipeSound>(recipe, sampleRate_), recipe.music}).first;
    }
    return it->second;
}

} // namespace qb
