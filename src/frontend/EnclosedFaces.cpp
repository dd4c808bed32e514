#include "frontend/EnclosedFaces.h"

#include <cmath>
#include <optional>

namespace qb {
namespace {

// Strictly inside: a face on the box's own surface would fight it for the same pixels, and
// either may show.
constexpr float kInside = 0.5f - 1e-4f;

// Where world points fall in the box's unit cube; none for a box without volume.
std::optional<Mat4> intoBox(const Mat4& box) {
    const Vec3 x = box.column(0), y = box.column(1), z = box.column(2);
    const float volume = std::abs(dot(x, cross(y, z)));
    const float extent = x.length() * y.length() * z.length();
    if (!(volume > 1e-3f * extent) || !std::isfinite(volume)) return std::nullopt;
    return box.inverse();
}

bool insideBox(const Mat4& intoBox, const Vec3& point) {
    const Vec3 p = intoBox.transformPoint(point);
    return std::abs(p.x) < kInside && std::abs(p.y) < kInside && std::abs(p.z) < kInside;
}

std::uint64_t hiddenFaces(const ShapeMesh& mesh, const Mat4& model, std::span<const Mat4> intoBoxes) {
    std::uint64_t hidden = 0;
    for (std::size_t f = 0; f < mesh.faces.size() && f < kMaskedFaces; ++f) {
        const auto [begin, end] = mesh.faceIndices(f);
        for (const Mat4& box : intoBoxes) {
            bool inside = true;
            for (std::size_t i = begin; i < end && inside; ++i) inside = insideBox(box, model.transformPoint(mesh.corners[mesh.triangles[i]]));
            if (inside) {
                hidden |= std::uint64_t{1} << f;
                break;
            }
        }
    }
    return hidden;
}

} // namespace

FaceMasks enclosedFaces(const std::array<ShapeMesh, kDetailLevels>& levels, const Mat4& model, std::span<const Mat4> boxes) {
    std::vector<Mat4> intoBoxes;
    for (const Mat4& box : boxes) {
        if (box.m == model.m) continue;
        if (auto into = intoBox(box)) intoBoxes.push_back(*into);
    }
    FaceMasks out{};
    if (intoBoxes.empty()) return out;
    for (std::size_t detail = 0; detail < kDetailLevels; ++detail) out[detail] = hiddenFaces(levels[detail], model, intoBoxes);
    return out;
}

} // namespace qb
