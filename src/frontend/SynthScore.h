#pragma once
// Writing tunes down as recipes: notes by name, one per beat.
#include "frontend/SynthRecipe.h"

#include <string_view>

namespace qb {

// A note name such as "C5", "F#4" or "Bb3" to its frequency.
float noteFrequency(std::string_view note);

// Notes separated by spaces, one per beat from `start` on, each played as `voice`; "-" holds
// the note before for one more beat and "." is a rest.
void melody(SynthRecipe& recipe, std::string_view notes, float beat, float start, Tone voice);

// The two tunes, each over a minute before it comes round again.
SynthRecipe menuMusic();
SynthRecipe gameplayTheme();

} // namespace qb
