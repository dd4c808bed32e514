#include "frontend/SceneBake.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace qb {
namespace {

// Every face of every shape is packed each frame, so no library rounding: a value that is not
// a finite number packs as 0, as does anything below 0; above 1 packs as 1.
std::uint32_t channel(float value, int shift) {
    const float clamped = value > 1 ? (value <= std::numeric_limits<float>::max() ? 1.0f : 0.0f) : (value >= 0 ? value : 0.0f);
    return static_cast<std::uint32_t>(clamped * 255 + 0.5f) << shift;
}

} // namespace

std::uint32_t packColor(const Color& c) {
    static_assert(std::endian::native == std::endian::little, "colours are packed for little-endian memory");
    return channel(c.r, 0) | channel(c.g, 8) | channel(c.b, 16) | channel(c.a, 24);
}

ShapeMeshes allShapeMeshes() {
    ShapeMeshes out;
    for (std::size_t kind = 0; kind < kShapeKindCount; ++kind) {
        for (std::size_t detail = 0; detail < kDetailLevels; ++detail) out[kind][detail] = shapeMesh(static_cast<Shape::Kind>(kind), detail);
    }
    return out;
}

namespace {

const Vec3 kSun = sunDirection();

// A face's outward slope, from its first triangle's corners, not yet of unit length.
Vec3 woundOutwards(const BakedVertex* corners, const std::uint16_t* triangle, bool mirrored) {
    const Vec3& a = corners[triangle[0]].position;
    const Vec3 wound = cross(corners[triangle[1]].position - a, corners[triangle[2]].position - a);
    return mirrored ? wound * -1.0f : wound;
}

// Plainly turned away from the eye, by more than about a twentieth of a degree: one seen edge-on
// is kept.
bool turnedAway(const Vec3& wound, const Vec3& toEye) {
    const float facing = dot(wound, toEye);
    return facing < 0 && facing * facing > 1e-6f * dot(wound, wound) * dot(toEye, toEye);
}

// A face squashed to nothing faces up.
Vec3 unit(const Vec3& wound) {
    const float length = wound.length();
    return length > 0 && std::isfinite(length) ? wound * (1 / length) : Vec3{0, 1, 0};
}

void bakeShape(const std::array<ShapeMesh, kDetailLevels>& levels, const ShapeInstance& shape, const Vec3* eye, BakedScene& out) {
    const std::size_t detail = std::min(shape.detail, kDetailLevels - 1);
    const ShapeMesh& mesh = levels[detail];
    const std::uint64_t hidden = shape.hidden[detail];
    const std::size_t first = out.vertices.size();
    out.vertices.resize(first + mesh.corners.size());
    BakedVertex* corners = out.vertices.data() + first;
    for (std::size_t i = 0; i < mesh.corners.size(); ++i) corners[i].position = shape.model.transformPoint(mesh.corners[i]);
    // A mirroring scale turns the faces inside out; winding them back keeps them visible, and
    // keeps each triangle's last corner last.
    const Mat4& m = shape.model;
    const bool mirrored = dot(m.column(0), cross(m.column(1), m.column(2))) < 0;
    const std::size_t firstIndex = out.triangles.size();
    out.triangles.resize(firstIndex + mesh.triangles.size());
    std::uint32_t* written = out.triangles.data() + firstIndex;
    const auto base = static_cast<std::uint32_t>(first);
    for (std::size_t f = 0; f < mesh.faces.size(); ++f) {
        if (faceHidden(hidden, f)) continue;
        const auto [begin, end] = mesh.faceIndices(f);
        const std::uint16_t* t = &mesh.triangles[begin];
        const Vec3 wound = woundOutwards(corners, t, mirrored);
        // Left out here rather than by the GPU, which would shade the face's corners first.
        if (eye && turnedAway(wound, *eye - corners[t[0]].position)) continue;
        corners[mesh.faces[f].litCorner].color = packColor(litFace(shape.color, unit(wound), kSun));
        for (std::size_t i = begin; i + 2 < end; i += 3) {
            *written++ = base + mesh.triangles[mirrored ? i + 1 : i];
            *written++ = base + mesh.triangles[mirrored ? i : i + 1];
            *written++ = base + mesh.triangles[i + 2];
        }
    }
    out.triangles.resize(static_cast<std::size_t>(written - out.triangles.data()));
}

} // namespace

void bakeScene(const SceneFrame& frame, const ShapeMeshes& meshes, BakedScene& out) {
    if (!frame.camera) {
        for (std::size_t kind = 0; kind < kShapeKindCount; ++kind) {
            for (const ShapeInstance& shape : frame.shapes[kind]) bakeShape(meshes[kind], shape, nullptr, out);
        }
        return;
    }
    // Near shapes first: what they hide then fails the depth test before it is shaded, which
    // is most of a software rasteriser's work in a field of crops.
    struct Placed {
        float distance;
        std::uint32_t kind;
        std::uint32_t index;
    };
    std::vector<Placed> order;
    const Vec3 eye = frame.camera->position;
    for (std::size_t kind = 0; kind < kShapeKindCount; ++kind) {
        const auto& shapes = frame.shapes[kind];
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            const Vec3 toShape = shapes[i].model.column(3) - eye;
            order.push_back({dot(toShape, toShape), static_cast<std::uint32_t>(kind), static_cast<std::uint32_t>(i)});
        }
    }
    std::sort(order.begin(), order.end(), [](const Placed& a, const Placed& b) { return a.distance < b.distance; });
    for (const Placed& p : order) bakeShape(meshes[p.kind], frame.shapes[p.kind][p.index], &eye, out);
}

} // namespace qb
