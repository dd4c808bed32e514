#pragma once
// The corners of the still shapes, in world space, kept from frame to frame: each shape is baked
// once into a block of its own when it comes to rest in view of the world, and its block is given
// back when it moves, goes inactive or goes. The renderer keeps a copy on the GPU and is handed
// only the part that changed, so a frame of a still field uploads no corners at all.
#include "frontend/SceneBake.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace qb {

class StillVertices {
public:
    // A block of `size` corners; its first corner's index.
    std::uint32_t take(std::uint32_t size);
    void giveBack(std::uint32_t first, std::uint32_t size);
    // Where the block's corners are written; the range is then due for upload.
    BakedVertex* write(std::uint32_t first, std::uint32_t size);

    const std::vector<BakedVertex>& vertices() const { return vertices_; }

    struct Changed {
        std::uint32_t first = 0, end = 0;   // corners [first, end) to upload
        bool grown = false;                 // the whole list, which grew, instead
        bool empty() const { return !grown && first == end; }
    };
    // What changed since the last call.
    Changed takeChanged();

private:
    std::vector<BakedVertex> vertices_;
    // Blocks given back, by size: the shapes of a field come in a few sizes, so they are reused
    // whole rather than split.
    std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> free_;
    Changed changed_;
};

} // namespace qb
