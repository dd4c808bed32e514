#pragma once
// What the mixer plays: mono samples in -1..1, read block by block on the audio thread, so a
// long sound (a minute of music) is made as it plays and never held whole in memory.
#include <cstddef>
#include <memory>
#include <span>

namespace qb {

class Sound {
public:
    virtual ~Sound() = default;
    // Samples in all; a loop starts again after this many.
    virtual std::size_t length() const = 0;
    // Writes the samples from `position` on; position + out.size() <= length().
    virtual void read(std::size_t position, std::span<float> out) const = 0;
};

using SoundPtr = std::shared_ptr<const Sound>;

} // namespace qb
