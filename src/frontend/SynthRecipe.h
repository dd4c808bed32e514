#pragma once
// The game's sounds are made in code: each clip name the scenes play maps to a recipe of tones,
// played as it goes (RecipeSound).
#include <string>
#include <string_view>
#include <vector>

namespace qb {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Tone {
    Wave wave = Wave::Sine;
    float start = 0;          // seconds into the sound
    float length = 0.1f;      // seconds
    float frequency = 440;    // Hz at the start; for noise, how many points a second (0: white)
    float endFrequency = 0;   // glides there over the tone; 0 holds the frequency
    float volume = 0.3f;
    float attack = 0.005f;    // seconds to full volume
    float release = 0.05f;    // seconds of fading at the end
    float wobble = 0;         // vibrato depth, a share of the frequency
    float wobbleRate = 6;     // Hz
};

struct SynthRecipe {
    std::string name;
    std::vector<Tone> tones;
    float length = 0;         // seconds; a loop repeats after exactly this long
    bool loops = false;       // written to repeat without a seam (music, engine hum)
    bool music = false;       // a tune: the music setting silences it, not the effects setting
};

// Which recipe a clip name plays: its own when one has that name, else the first recipe whose
// keyword the name holds in any case ("menu_music" and "LevelMusic" both play music), else a
// soft blip.
struct ClipMatch {
    std::string_view recipe;
    bool fallback = false;
};
ClipMatch matchClip(std::string_view clip);

SynthRecipe buildRecipe(std::string_view recipe);
std::vector<std::string_view> recipeNames();

// The whole sound at once, as mono samples in -1..1.
std::vector<float> renderRecipe(const SynthRecipe& recipe, int sampleRate);

} // namespace qb
