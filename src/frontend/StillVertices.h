#pragma once
// The corners of the still shapes, in world space, kept from frame to frame: each shape is baked
// once into a block of its own when it comes to rest, at every level of detail, and its block is
// given back when it moves, goes inactive or goes. A frame copies the corners of the shapes in
// view from here; llvmpipe shades every corner of the range an indexed draw spans, so a list
// kept on the GPU whole would cost it more than the copy does.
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
    BakedVertex* write(std::uint32_t first) { return vertices_.data() + first; }

    const std::vector<BakedVertex>& vertices() const { return vertices_; }

private:
    std::vector<BakedVertex> vertices_;
    // Blocks given back, by size: the shapes of a field come in a few sizes, so they are reused
    // whole rather than split.
    std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> free_;
};

} // namespace qb
