#pragma once
// Faces no eye can reach: a face whose every corner lies inside a solid box of the same object
// is hidden by that box from everywhere outside it, like a stalk's top within its crop's
// canopy. They are found once, when a look is placed, so that the frame never sends them.
#include "frontend/Mat4.h"
#include "frontend/ShapeMesh.h"

#include <array>
#include <cstdint>
#include <span>

namespace qb {

// Bit f set: face f of the mesh is hidden. One mask per level of detail; faces past the 64th
// are always drawn.
using FaceMasks = std::array<std::uint64_t, kDetailLevels>;
inline constexpr std::size_t kMaskedFaces = 64;

inline bool faceHidden(std::uint64_t mask, std::size_t face) { return face < kMaskedFaces && (mask >> face & 1) != 0; }

// The faces of the shape placed by `model` (its meshes by level, finest first) that lie inside
// one of `boxes`, each the placed unit box of a solid box shape. A box is not tested against
// itself, nor is one too flat or skewed to hold anything.
FaceMasks enclosedFaces(const std::array<ShapeMesh, kDetailLevels>& levels, const Mat4& model, std::span<const Mat4> boxes);

} // namespace qb
