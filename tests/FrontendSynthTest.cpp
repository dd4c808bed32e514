// Sounds made in code: which sound each clip name plays, and that every sound renders clean.
#include "support/SceneDataStrings.h"

#include "frontend/RecipeSound.h"
#include "frontend/SynthRecipe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kRate = 44100;

TEST(SynthClips, ClipNamesFindTheirOwnSoundThenAKeywordThenTheBlip) {
    struct Row {
        const char* clip;
        const char* recipe;
        bool fallback;
    };
    const Row rows[] = {
        {"button_click", "button_click", false}, {"menu_music", "menu_music", false},
        {"gameplay_theme", "gameplay_theme", false}, {"LevelMusic", "menu_music", false},
        {"victory_theme", "gameplay_theme", false}, {"coin_pickup", "coin_chime", false},
        {"HorseNeigh", "horse", false},          {"LevelFail", "fail", false},
        {"level_complete", "complete", false},   {"engine_idle", "engine", false},
        {"zzz", "blip", true},                   {"", "blip", true},
    };
    for (const Row& row : rows) {
        qb::ClipMatch match = qb::matchClip(row.clip);
        EXPECT_EQ(match.recipe, row.recipe) << row.clip;
        EXPECT_EQ(match.fallback, row.fallback) << row.clip;
    }
}

TEST(SynthClips, EveryClipTheScenesPlayHasASoundOfItsOwn) {
    std::set<std::string> clips = sceneDataStrings("clip");
    ASSERT_FALSE(clips.empty());
    for (const std::string& clip : clips) EXPECT_FALSE(qb::matchClip(clip).fallback) << "'" << clip << "' would only blip";
}

TEST(SynthRender, EverySoundIsAudibleWithinRangeAndTheSameEachTime) {
    for (std::string_view name : qb::recipeNames()) {
        qb::SynthRecipe recipe = qb::buildRecipe(name);
        EXPECT_EQ(recipe.name, name);
        std::vector<float> samples = qb::renderRecipe(recipe, kRate);
        ASSERT_FALSE(samples.empty()) << name;
        float peak = 0;
        for (float s : samples) peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.05f) << name << " is silent";
        EXPECT_LE(peak, 1.0f) << name;
        EXPECT_EQ(samples, qb::renderRecipe(recipe, kRate)) << name << " changes between renders";
        if (recipe.loops) {
            EXPECT_EQ(samples.size(), static_cast<std::size_t>(std::ceil(recipe.length * kRate))) << name;
            // The jump from the last sample back to the first is no bigger than the sound's own.
            float steepest = 0;
            for (std::size_t i = 1; i < samples.size(); ++i) steepest = std::max(steepest, std::fabs(samples[i] - samples[i - 1]));
            EXPECT_LE(std::fabs(samples.back() - samples.front()), steepest + 1e-3f) << name << " clicks at its seam";
        } else {
            EXPECT_LT(std::fabs(samples.back()), 0.02f) << name << " stops with a click";
        }
    }
}

TEST(SynthRender, ToneStartsAndLengthsPlaceTheSoundInTime) {
    qb::SynthRecipe recipe{"test", {{.wave = qb::Wave::Square, .start = 0.5f, .length = 0.25f, .frequency = 100, .volume = 0.5f,
                                     .attack = 0, .release = 0}},
                           0};
    std::vector<float> samples = qb::renderRecipe(recipe, 1000);
    ASSERT_EQ(samples.size(), 750u) << "as long as its last tone";
    EXPECT_TRUE(std::all_of(samples.begin(), samples.begin() + 500, [](float s) { return s == 0; })) << "silent before the start";
    EXPECT_TRUE(std::all_of(samples.begin() + 500, samples.end(), [](float s) { return std::fabs(s) == 0.5f; }));
    EXPECT_TRUE(qb::renderRecipe({"none", {}, 0}, kRate).empty());
}

// Read in blocks, as the mixer reads it, a sound is the same as made whole, wherever the blocks
// fall: across tone edges, across the seam of a loop.
TEST(SynthRender, BlocksOfAnySizeReadTheSameSamples) {
    for (std::string_view name : {"tool_work", "complete", "gameplay_theme"}) {
        const qb::RecipeSound sound(qb::buildRecipe(name), 8000);
        std::vector<float> whole(sound.length());
        sound.read(0, whole);
        for (std::size_t block : {1u, 97u, 1024u}) {
            std::vector<float> pieces(sound.length());
            for (std::size_t at = 0; at < pieces.size(); at += block) {
                sound.read(at, std::span(pieces).subspan(at, std::min(block, pieces.size() - at)));
            }
            EXPECT_EQ(pieces, whole) << name << " in blocks of " << block;
        }
    }
}

// The tunes go on for over a minute before they come round, and never fall silent: the old
// loop had a fifth of a second of nothing at its end.
TEST(SynthRender, TheTunesLastOverAMinuteWithNoHole) {
    for (std::string_view name : {"menu_music", "gameplay_theme"}) {
        const qb::SynthRecipe recipe = qb::buildRecipe(name);
        EXPECT_TRUE(recipe.music && recipe.loops) << name;
        EXPECT_GE(recipe.length, 60) << name;
        const std::vector<float> samples = qb::renderRecipe(recipe, kRate);
        // The longest stretch, seam included, where the tune stays near silence.
        std::size_t quiet = 0, longest = 0;
        for (std::size_t i = 0; i < samples.size() * 2; ++i) {
            quiet = std::fabs(samples[i % samples.size()]) < 0.01f ? quiet + 1 : 0;
            longest = std::max(longest, quiet);
        }
        EXPECT_LT(longest, static_cast<std::size_t>(kRate / 50)) << name << " has a hole of " << longest << " samples";
    }
}

} // namespace

