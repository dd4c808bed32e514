/*
 * Turns a camera, object poses and shapes into matrices, and decides what the camera can see.
 * ViewVolume takes its six planes from the same view-projection matrix that viewProjection gives
 * its callers, so culling and drawing agree if both use the same settings. cull then runs place
 * over a gathered frame, dropping shapes and setting the detail of those it keeps.
 */
#include "frontend/SceneFrame.h"

#include "engine/World.h"

#include "platform/Look.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qb {
namespace {

float fieldOfView(const CameraView& camera) {
    return std::isfinite(camera.fieldOfView) ? std::clamp(camera.fieldOfView, 5.0f, 170.0f) : 60.0f;
}

} // namespace

void SceneFrame::clear() {
    camera.reset();
    // Clearing a vector keeps its storage, so the next frame can fill the lists without allocating
    // afresh.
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
    // The spin is the right-hand factor, so it turns the look about the object's own y axis before
    // the object's pose applies. A spin of 90 at clock 5 gives 450, which becomes 90 degrees.
    return object.affineTimes(Mat4::pose({}, Quat::axisAngle(0, 1, 0, degrees), {1, 1, 1}));
}

Mat4 shapePose(const Shape& shape) {
    const Quat turn = shape.euler == Vec3{} ? Quat{} : Quat::fromEuler(shape.euler);
    return Mat4::pose(shape.offset, turn, shape.size);
}

Vec3 sunDirection() { return normalize({0.45f, 0.8f, 0.35f}); }

// The six planes of the view volume, pointing inwards (Gribb and Hartmann).
ViewVolume::ViewVolume(const CameraView& camera, const ViewSettings& settings)
    : eye_(camera.position), smallest_(settings.smallestPixels), coarsening_(settings.detailCoarsening) {
    const Mat4 vp = viewProjection(camera, settings);
    for (int i = 0; i < 6; ++i) {
        // Rows 0, 1 and 2 give left and right, bottom and top, near and far. Dividing by the
        // normal's length makes the plane's distance a world length that can be compared with a
        // radius.
        int row = i / 2;
        float sign = i % 2 == 0 ? 1.0f : -1.0f;
        Vec3 n{vp.at(3, 0) + sign * vp.at(row, 0), vp.at(3, 1) + sign * vp.at(row, 1), vp.at(3, 2) + sign * vp.at(row, 2)};
        float d = vp.at(3, 3) + sign * vp.at(row, 3);
        float length = n.length();
        planes_[static_cast<std::size_t>(i)] = {n * (1.0f / length), d / length};
    }
    const float halfView = fieldOfView(camera) * std::numbers::pi_v<float> / 360;
    // At 60 degrees and 720 pixels this is 360 / tan(30°), about 624.
    pixelsPerRadian_ = settings.pixelsHigh / 2 / std::tan(halfView);
}

bool ViewVolume::outside(const Vec3& centre, float radius) const {
    // Errs towards keeping: a ball near a corner of the view can miss it and still be behind none
    // of the planes.
    return std::any_of(planes_.begin(), planes_.end(), [&](const Plane& p) { return dot(p.normal, centre) + p.distance < -radius; });
}

float boundingRadius(const Mat4& model) {
    auto squared = [&](int col) { return dot(model.column(col), model.column(col)); };
    return 0.8661f * std::sqrt(std::max({squared(0), squared(1), squared(2)}));
}

bool ViewVolume::place(Shape::Kind kind, ShapeInstance& shape) const {
    Vec3 centre = shape.model.column(3);
    auto squared = [&](int col) { return dot(shape.model.column(col), shape.model.column(col)); };
    float radius = boundingRadius(shape.model);
    if (outside(centre, radius)) return false;
    float distance = (centre - eye_).length();
    // The eye is within the bounding ball, so the shape keeps its present detail and the divisions
    // by distance are skipped.
    if (distance <= radius) return true;
    // A cube of side 0.1 has radius 0.0866; 110 away it covers 0.1732 / 110 * 624, about 0.98
    // pixels, and is dropped when the limit is 1.
    if (2 * radius / distance * pixelsPerRadian_ < smallest_) return false;
    // Cylinders and cones are round across x and z only.
    float round = kind == Shape::Kind::Sphere ? radius / 0.8661f : std::sqrt(std::max(squared(0), squared(2)));
    shape.detail = detailFor(round / distance * pixelsPerRadian_ / coarsening_);
    return true;
}

void ViewVolume::cull(SceneFrame& frame) const {
    for (std::size_t kind = 0; kind < kShapeKindCount; ++kind) {
        auto& list = frame.shapes[kind];
        std::size_t kept = 0;
        for (ShapeInstance& shape : list) {
            // Kept shapes move down in place, in their old order; kept can't run ahead of the
            // shape being read.
            if (place(static_cast<Shape::Kind>(kind), shape)) list[kept++] = shape;
        }
        frame.culled += list.size() - kept;
        list.resize(kept);
    }
}

} // namespace qb
