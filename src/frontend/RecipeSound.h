#pragma once
// A recipe of tones played as a Sound: each block is worked out from the tones that sound in
// it, so nothing is rendered ahead and a loop's tail wraps round to its start without a seam.
#include "frontend/Sound.h"
#include "frontend/SynthRecipe.h"

#include <cstdint>
#include <vector>

namespace qb {

class RecipeSound final : public Sound {
public:
    RecipeSound(const SynthRecipe& recipe, int sampleRate);
    std::size_t length() const override { return length_; }
    void read(std::size_t position, std::span<float> out) const override;

private:
    struct Placed {
        Tone tone;
        std::size_t first = 0;   // sample where it starts
        std::size_t count = 0;   // samples it lasts
        std::uint32_t seed = 0;  // its noise
    };
    // Adds the tone's samples that fall in [from, from + out.size()) of the sound's time line.
    void add(const Placed& placed, std::size_t from, std::span<float> out) const;

    std::vector<Placed> placed_;          // by first sample
    std::vector<std::size_t> wrapping_;   // those running past a loop's end, into its start
    std::size_t length_ = 0;
    std::size_t longest_ = 0;
    double rate_ = 1;
};

} // namespace qb
