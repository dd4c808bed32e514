// The table from clip names to sounds, and the sounds themselves.
#include "frontend/SynthScore.h"

#include <cctype>
#include <string>
#include <utility>

namespace qb {
namespace {

// The sine drops from 1400 to 500 for the body of the click, while a noise burst lasting under a
// third as long roughens its start.
SynthRecipe click() {
    return {"button_click", {{.wave = Wave::Sine, .length = 0.05f, .frequency = 1400, .endFrequency = 500, .volume = 0.35f,
                              .attack = 0.001f, .release = 0.03f},
                             {.wave = Wave::Noise, .length = 0.015f, .frequency = 0, .volume = 0.08f, .attack = 0.001f,
                              .release = 0.01f}},
            0.06f};
}

SynthRecipe tick() {
    return {"tick", {{.wave = Wave::Sine, .length = 0.025f, .frequency = 2100, .volume = 0.25f, .attack = 0.001f,
                      .release = 0.015f}},
            0.03f};
}

// The second note starts at 0.08, exactly where the first ends, and finishes at 0.38, inside the
// recipe's 0.4.
SynthRecipe coin() {
    return {"coin_chime", {{.wave = Wave::Square, .length = 0.08f, .frequency = noteFrequency("B5"), .volume = 0.14f},
                           {.wave = Wave::Square, .start = 0.08f, .length = 0.3f, .frequency = noteFrequency("E6"),
                            .volume = 0.14f, .release = 0.25f}},
            0.4f};
}

// The four melody steps of 0.12 take 0.48 in all, so the same notes return as a chord at 0.5, just
// after the run. The chord ends at 1.25, inside the length of 1.3; a slower step needs both
// numbers moved.
SynthRecipe jingle() {
    SynthRecipe r{"jingle", {}, 1.3f};
    melody(r, "C5 E5 G5 C6", 0.12f, 0, {.wave = Wave::Triangle, .volume = 0.3f, .release = 0.06f});
    for (std::string_view note : {"C5", "E5", "G5", "C6"}) {
        r.tones.push_back({.wave = Wave::Triangle, .start = 0.5f, .length = 0.75f, .frequency = noteFrequency(note),
                           .volume = 0.14f, .release = 0.5f});
    }
    return r;
}

// Both voices hold eight steps of 0.14, so they stay aligned and end together at 1.12. Adding a
// step to one string means adding one to the other.
SynthRecipe complete() {
    SynthRecipe r{"complete", {}, 1.6f};
    melody(r, "G4 C5 E5 G5 - E5 G5 -", 0.14f, 0, {.wave = Wave::Square, .volume = 0.1f, .release = 0.05f});
    melody(r, "C3 . G3 . C4 . C4 -", 0.14f, 0, {.wave = Wave::Triangle, .volume = 0.25f});
    return r;
}

SynthRecipe fail() {
    SynthRecipe r{"fail", {}, 1.4f};
    melody(r, "G4 F4 D4 B3 -", 0.22f, 0, {.wave = Wave::Saw, .volume = 0.12f, .release = 0.1f, .wobble = 0.01f});
    return r;
}

// The sweep climbs two octaves, 220 to 880, and the chord enters at 0.55, slightly before the
// sweep ends at 0.6, so no silence falls between them.
SynthRecipe splash() {
    SynthRecipe r{"splash", {}, 1.8f};
    r.tones.push_back({.wave = Wave::Sine, .length = 0.6f, .frequency = 220, .endFrequency = 880, .volume = 0.15f,
                       .attack = 0.2f, .release = 0.2f});
    for (std::string_view note : {"D5", "F#5", "A5", "D6"}) {
        r.tones.push_back({.wave = Wave::Triangle, .start = 0.55f, .length = 1.2f, .frequency = noteFrequency(note),
                           .volume = 0.12f, .attack = 0.02f, .release = 0.9f});
    }
    return r;
}

// The pitch falls an octave, 760 to 380, with a fast wobble on top; the noise runs for the same
// 0.9 as breath under it.
SynthRecipe horse() {
    return {"horse", {{.wave = Wave::Saw, .length = 0.9f, .frequency = 760, .endFrequency = 380, .volume = 0.16f,
                       .attack = 0.05f, .release = 0.3f, .wobble = 0.06f, .wobbleRate = 14},
                      {.wave = Wave::Noise, .length = 0.9f, .frequency = 0, .volume = 0.04f, .attack = 0.05f,
                       .release = 0.4f}},
            1.0f};
}

// 55 and 110 are whole numbers of cycles per second, and attack and release are zero because a
// fade at either end would dip the level on each pass of the loop.
SynthRecipe engineHum() {
    // Whole periods in one second, so the loop has no seam.
    return {"engine", {{.wave = Wave::Saw, .length = 1, .frequency = 55, .volume = 0.1f, .attack = 0, .release = 0,
                        .wobble = 0, .wobbleRate = 0},
                       {.wave = Wave::Square, .length = 1, .frequency = 110, .volume = 0.04f, .attack = 0, .release = 0}},
            1, true};
}

// A boot on soft ground: a low thud and a little crunch.
SynthRecipe footstep() {
    return {"footstep", {{.wave = Wave::Sine, .length = 0.08f, .frequency = 150, .endFrequency = 60, .volume = 0.4f,
                          .attack = 0.002f, .release = 0.06f},
                         {.wave = Wave::Noise, .length = 0.06f, .frequency = 0, .volume = 0.1f, .attack = 0.002f, .release = 0.05f}},
            0.1f};
}

// A tool dragged through the soil: grit over a low rumble. The rumble is two long swells of
// noise, each fading in as the other fades out, so the loop has no seam.
SynthRecipe toolWork() {
    // The final true makes this a loop, so every layer below has to join up with itself after one
    // second.
    SynthRecipe r{"tool_work", {}, 1, true};
    constexpr float kGrit[] = {0.06f, 0.03f, 0.05f, 0.025f, 0.055f, 0.035f, 0.045f, 0.025f};
    // Grains start every 0.0625 and last 0.045, which leaves short gaps between them. The last one
    // runs from 0.9375 to 0.9825, so none is cut by the loop's end. The eight volumes go round
    // twice.
    for (int i = 0; i < 16; ++i) {
        r.tones.push_back({.wave = Wave::Noise, .start = static_cast<float>(i) / 16, .length = 0.045f, .frequency = 1500,
                           .volume = kGrit[i % 8], .attack = 0.004f, .release = 0.03f});
    }
    // Attack and release fill the whole length, so neither swell has a flat part: at 0.75 the
    // first is halfway through its release and the second halfway through its attack. The second
    // reaches to 1.5, and the seamless join depends on that tail sounding over the start of the
    // next pass.
    for (float start : {0.0f, 0.5f}) {
        r.tones.push_back({.wave = Wave::Noise, .start = start, .length = 1, .frequency = 180, .volume = 0.2f, .attack = 0.5f,
                           .release = 0.5f});
    }
    // 40 whole cycles fit the second, so this layer needs no fades.
    r.tones.push_back({.wave = Wave::Square, .length = 1, .frequency = 40, .volume = 0.02f, .attack = 0, .release = 0});
    return r;
}

SynthRecipe blip() {
    return {"blip", {{.wave = Wave::Sine, .length = 0.08f, .frequency = 660, .volume = 0.2f, .release = 0.05f}}, 0.1f};
}

using Build = SynthRecipe (*)();
// The names here are the recipe ids. Each id in the second column of kKeywords must also stand in
// this table, or buildRecipe quietly gives a blip for it.
constexpr std::pair<std::string_view, Build> kRecipes[] = {
    {"button_click", click}, {"tick", tick},     {"coin_chime", coin},          {"jingle", jingle},
    {"complete", complete},  {"fail", fail},     {"splash", splash},            {"horse", horse},
    {"engine", engineHum},   {"menu_music", menuMusic}, {"gameplay_theme", gameplayTheme}, {"footstep", footstep},
    {"tool_work", toolWork}, {"blip", blip},
};

// Checked in order: the first keyword a clip name holds picks its sound.
constexpr std::pair<std::string_view, std::string_view> kKeywords[] = {
    {"theme", "gameplay_theme"}, {"music", "menu_music"}, {"coin", "coin_chime"}, {"click", "button_click"},
    {"button", "button_click"},  {"tap", "button_click"}, {"horse", "horse"},     {"neigh", "horse"},
    {"complete", "complete"},    {"win", "complete"},     {"success", "complete"}, {"jingle", "jingle"},
    {"fail", "fail"},            {"lose", "fail"},        {"engine", "engine"},   {"motor", "engine"},
    {"tick", "tick"},            {"clock", "tick"},       {"splash", "splash"},
};

} // namespace

// An exact, case-sensitive recipe name wins; otherwise the lowercased name is searched for
// keywords in table order. "CoinClick" gives coin_chime, because "coin" stands before "click". An
// empty or unknown name gives the blip with the fallback mark, while asking for "blip" itself
// matches exactly. The returned names view string literals, so they outlive the argument.
ClipMatch matchClip(std::string_view clip) {
    for (const auto& [name, build] : kRecipes) {
        if (name == clip) return {name};
    }
    std::string lower(clip);
    // The cast to unsigned char matters: tolower is undefined for negative values, which non-ASCII
    // bytes can be where char is signed.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& [keyword, recipe] : kKeywords) {
        if (lower.find(keyword) != std::string::npos) return {recipe};
    }
    return {"blip", true};
}

std::vector<std::string_view> recipeNames() {
    std::vector<std::string_view> names;
    for (const auto& [name, build] : kRecipes) names.push_back(name);
    return names;
}

// Takes recipe ids only and does no keyword search, so clip names go through matchClip first. Each
// call builds the tones afresh; ClipLibrary does the caching.
SynthRecipe buildRecipe(std::string_view recipe) {
    for (const auto& [name, build] : kRecipes) {
        if (name == recipe) return build();
    }
    return blip();
}

} // namespace qb
