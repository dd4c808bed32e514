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

Color litFace(const Color& paint, const Vec3& normal, const Vec3& sun) {
    const float sunlight = std::max(dot(normal, sun), 0.0f);
    const float skylight = 0.5f + 0.5f * normal.y;
    const float light = 0.42f + 0.22f * skylight + 0.5f * sunlight;
    return {paint.r * light, paint.g * light, paint.b * light, paint.a};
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

// The slope of a face from its first triangle's corners; a face squashed to nothing faces up.
Vec3 faceNormal(const Vec3& a, const Vec3& b, const Vec3& c, bool mirrored) {
    const Vec3 wound = cross(b - a, c - a);
    const float length = wound.length();
    if (!(length > 0) || !std::isfinite(length)) return {0, 1, 0};
    return wound * ((mirrored ? -1.0f : 1.0f) / length);
}

void bakeShape(const std::array<ShapeMesh, kDetailLevels>& levels, const ShapeInstance& shape, const Vec3* eye, BakedScene& out) {
    const ShapeMesh& mesh = levels[std::min(shape.detail, kDetailLevels - 1)];
    const auto first = out.vertices.size();
    for (const Vec3& corner : mesh.corners) out.vertices.push_back({shape.model.transformPoint(corner), 0});
    // A mirroring scale turns the faces inside out; winding them back keeps them visible, and
    // keeps each triangle's last corner last.
    const Mat4& m = shape.model;
    bool mirrored = dot(m.column(0), cross(m.column(1), m.column(2))) < 0;
    BakedVertex* corners = out.vertices.data() + first;
    const auto index = [&](std::size_t i) { return static_cast<std::uint32_t>(first + mesh.triangles[i]); };
    for (std::size_t f = 0; f < mesh.faces.size(); ++f) {
        const std::size_t begin = std::size_t{mesh.faces[f].firstTriangle} * 3;
        const std::size_t end = f + 1 < mesh.faces.size() ? std::size_t{mesh.faces[f + 1].firstTriangle} * 3 : mesh.triangles.size();
        const std::uint16_t* t = &mesh.triangles[begin];
        const Vec3 normal = faceNormal(corners[t[0]].position, corners[t[1]].position, corners[t[2]].position, mirrored);
        // A face plainly turned away from the eye is left out here rather than by the GPU,
        // which would shade its corners first; one seen edge-on is kept.
        if (eye) {
            const Vec3 toEye = *eye - corners[t[0]].position;
            if (dot(normal, toEye) < -1e-3f * toEye.length()) continue;
        }
        corners[mesh.faces[f].litCorner].color = packColor(litFace(shape.color, normal, kSun));
        for (std::size_t i = begin; i + 2 < end; i += 3) {
            out.triangles.push_back(index(mirrored ? i + 1 : i));
            out.triangles.push_back(index(mirrored ? i : i + 1));
            out.triangles.push_back(index(i + 2));
        }
    }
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
