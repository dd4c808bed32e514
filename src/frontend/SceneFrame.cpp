#include "frontend/SceneFrame.h"

#include "engine/World.h"

#include "platform/Camera.h"
#include "platform/Look.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qb {
namespace {

bool finite(const Mat4& m) {
    return std::all_of(m.m.begin(), m.m.end(), [](float v) { return std::isfinite(v); });
}

class Collector {
public:
    Collector(const World& world, double clock, SceneFrame& out) : world_(world), clock_(clock), out_(out) {}

    void visit(ObjectId id) {
        const ObjectRecord& record = world_.get(id);
        if (!record.activeSelf) return;
        // Known by the world until something above it moves.
        const WorldPose& here = world_.worldPose(id);
        for (const auto& component : record.components) {
            if (auto* look = dynamic_cast<const Look*>(component.get())) {
                addLook(*look, here);
            } else if (auto* camera = dynamic_cast<const Camera*>(component.get()); camera && !out_.camera) {
                out_.camera = CameraView{here.position, here.rotation, camera->fieldOfView, camera->background};
            }
        }
        for (ObjectId child : record.children) visit(child);
    }

private:
    void addLook(const Look& look, const WorldPose& pose) {
        if (look.shapes.empty()) return;
        const Mat4 object = lookPose(pose, look, clock_);
        for (const Shape& shape : look.shapes) {
            Mat4 model = object.affineTimes(shapePose(shape));
            // A non-finite pose from bad data would draw garbage across the screen.
            if (!finite(model)) continue;
            out_.shapes[static_cast<std::size_t>(shape.kind)].push_back({model, shape.color});
        }
    }

    const World& world_;
    double clock_;
    SceneFrame& out_;
};

struct Plane {
    Vec3 normal;
    float distance;
};

// The six planes of the view volume, pointing inwards (Gribb and Hartmann).
std::array<Plane, 6> frustumPlanes(const Mat4& vp) {
    std::array<Plane, 6> planes;
    for (int i = 0; i < 6; ++i) {
        int row = i / 2;
        float sign = i % 2 == 0 ? 1.0f : -1.0f;
        Vec3 n{vp.at(3, 0) + sign * vp.at(row, 0), vp.at(3, 1) + sign * vp.at(row, 1), vp.at(3, 2) + sign * vp.at(row, 2)};
        float d = vp.at(3, 3) + sign * vp.at(row, 3);
        float length = n.length();
        planes[static_cast<std::size_t>(i)] = {n * (1.0f / length), d / length};
    }
    return planes;
}

struct Culling {
    std::array<Plane, 6> planes;
    Vec3 eye;
    float pixelsPerRadian;   // at the centre of the view, near enough everywhere
    float smallest;

    // False when the shape is out of sight; else its level of detail is set.
    bool place(Shape::Kind kind, ShapeInstance& shape) const {
        Vec3 centre = shape.model.column(3);
        auto squared = [&](int col) { return dot(shape.model.column(col), shape.model.column(col)); };
        // Half the diagonal of the unit box, stretched by the longest axis.
        float radius = 0.8661f * std::sqrt(std::max({squared(0), squared(1), squared(2)}));
        if (std::any_of(planes.begin(), planes.end(), [&](const Plane& p) { return dot(p.normal, centre) + p.distance < -radius; })) {
            return false;
        }
        float distance = (centre - eye).length();
        if (distance <= radius) return true;
        if (2 * radius / distance * pixelsPerRadian < smallest) return false;
        // Cylinders and cones are round across x and z only.
        float round = kind == Shape::Kind::Sphere ? radius / 0.8661f : std::sqrt(std::max(squared(0), squared(2)));
        shape.detail = detailFor(round / distance * pixelsPerRadian);
        return true;
    }
};

float fieldOfView(const CameraView& camera) {
    return std::isfinite(camera.fieldOfView) ? std::clamp(camera.fieldOfView, 5.0f, 170.0f) : 60.0f;
}

} // namespace

void SceneFrame::clear() {
    camera.reset();
    for (auto& list : shapes) list.clear();
    culled = 0;
    quads.clear();
    particles = 0;
}

std::size_t SceneFrame::drawn() const {
    std::size_t total = 0;
    for (const auto& list : shapes) total += list.size();
    return total;
}

Mat4 viewProjection(const CameraView& camera, const ViewSettings& settings) {
    // A camera from bad data still gives a usable view.
    return Mat4::perspective(fieldOfView(camera), settings.aspect, settings.nearPlane, settings.farPlane) *
           Mat4::view(camera.position, camera.rotation);
}

Mat4 lookPose(const WorldPose& pose, const Look& look, double clock) {
    const Mat4 object = Mat4::pose(pose.position, pose.rotation, pose.scale);
    if (look.spin == 0 || !std::isfinite(look.spin) || !std::isfinite(clock)) return object;
    // Whole turns dropped in double first, so that a long run turns as smoothly as a short one.
    const auto degrees = static_cast<float>(std::fmod(static_cast<double>(look.spin) * clock, 360.0));
    return object.affineTimes(Mat4::pose({}, Quat::axisAngle(0, 1, 0, degrees), {1, 1, 1}));
}

Mat4 shapePose(const Shape& shape) {
    const Quat turn = shape.euler == Vec3{} ? Quat{} : Quat::fromEuler(shape.euler);
    return Mat4::pose(shape.offset, turn, shape.size);
}

Vec3 sunDirection() { return normalize({0.45f, 0.8f, 0.35f}); }

void collectScene(const World& world, const ViewSettings& settings, double clock, SceneFrame& out) {
    out.clear();
    Collector collector(world, clock, out);
    for (ObjectId root : world.roots()) collector.visit(root);
    if (!out.camera) return;
    float halfView = fieldOfView(*out.camera) * std::numbers::pi_v<float> / 360;
    Culling culling{frustumPlanes(viewProjection(*out.camera, settings)), out.camera->position,
                    settings.pixelsHigh / 2 / std::tan(halfView), settings.smallestPixels};
    for (std::size_t kind = 0; kind < kShapeKindCount; ++kind) {
        auto& list = out.shapes[kind];
        std::size_t kept = 0;
        for (ShapeInstance& shape : list) {
            if (culling.place(static_cast<Shape::Kind>(kind), shape)) list[kept++] = shape;
        }
        out.culled += list.size() - kept;
        list.resize(kept);
    }
}

} // namespace qb
