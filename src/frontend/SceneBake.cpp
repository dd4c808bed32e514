#include "frontend/SceneBake.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace qb {
namespace {

std::uint32_t channel(float value, int shift) {
    float clamped = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    return static_cast<std::uint32_t>(std::lround(clamped * 255)) << shift;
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

void bakeShape(const std::array<ShapeMesh, kDetailLevels>& levels, const ShapeInstance& shape, BakedScene& out) {
    const ShapeMesh& mesh = levels[std::min(shape.detail, kDetailLevels - 1)];
    auto first = static_cast<std::uint32_t>(out.vertices.size());
    std::uint32_t color = packColor(shape.color);
    for (const Vec3& corner : mesh.corners) out.vertices.push_back({shape.model.transformPoint(corner), color});
    // A mirroring scale turns the faces inside out; winding them back keeps them visible.
    const Mat4& m = shape.model;
    bool mirrored = dot(m.column(0), cross(m.column(1), m.column(2))) < 0;
    for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
        out.triangles.push_back(first + mesh.triangles[i]);
        out.triangles.push_back(first + mesh.triangles[mirrored ? i + 2 : i + 1]);
        out.triangles.push_back(first + mesh.triangles[mirrored ? i + 1 : i + 2]);
    }
}

} // namespace

void bakeScene(const SceneFrame& frame, const ShapeMeshes& meshes, BakedScene& out) {
    if (!frame.camera) {
        for (std::size_t kind = 0; kind < kShapeKindCount; ++kind) {
            for (const ShapeInstance& shape : frame.shapes[kind]) bakeShape(meshes[kind], shape, out);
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
    for (const Placed& p : order) bakeShape(meshes[p.kind], frame.shapes[p.kind][p.index], out);
}

} // namespace qb
