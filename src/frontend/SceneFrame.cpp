#include "frontend/SceneFrame.h"

#include "engine/World.h"

#include "platform/Camera.h"
#include "platform/Look.h"

#include <algorithm>
#include <cmath>

namespace qb {
namespace {

struct WorldPose {
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};

    // The same composition as World::worldPosition / worldRotation / worldScale.
    WorldPose child(const ObjectRecord& record) const {
        const Vec3& p = record.localPosition;
        const Vec3& s = record.localScale;
        return {position + rotation.rotate({p.x * scale.x, p.y * scale.y, p.z * scale.z}),
                (rotation * record.localRotation).normalized(), {scale.x * s.x, scale.y * s.y, scale.z * s.z}};
    }
};

bool finite(const Mat4& m) {
    return std::all_of(m.m.begin(), m.m.end(), [](float v) { return std::isfinite(v); });
}

class Collector {
public:
    Collector(const World& world, SceneFrame& out) : world_(world), out_(out) {}

    void visit(ObjectId id, const WorldPose& parent) {
        const ObjectRecord& record = world_.get(id);
        if (!record.activeSelf) return;
        WorldPose here = parent.child(record);
        for (const auto& component : record.components) {
            if (auto* look = dynamic_cast<const Look*>(component.get())) {
                addLook(*look, here);
            } else if (auto* camera = dynamic_cast<const Camera*>(component.get()); camera && !out_.camera) {
                out_.camera = CameraView{here.position, here.rotation, camera->fieldOfView, camera->background};
            }
        }
        for (ObjectId child : record.children) visit(child, here);
    }

private:
    void addLook(const Look& look, const WorldPose& pose) {
        if (look.shapes.empty()) return;
        Mat4 object = Mat4::pose(pose.position, pose.rotation, pose.scale);
        for (const Shape& shape : look.shapes) {
            Mat4 model = object * Mat4::pose(shape.offset, Quat::fromEuler(shape.euler), shape.size);
            // A non-finite pose from bad data would draw garbage across the screen.
            if (!finite(model)) continue;
            out_.shapes[static_cast<std::size_t>(shape.kind)].push_back({model, shape.color});
        }
    }

    const World& world_;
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

bool outside(const std::array<Plane, 6>& planes, const ShapeInstance& shape) {
    Vec3 centre = shape.model.column(3);
    // Half the diagonal of the unit box, stretched by the longest axis.
    float radius = 0.8661f * std::max({shape.model.column(0).length(), shape.model.column(1).length(),
                                       shape.model.column(2).length()});
    return std::any_of(planes.begin(), planes.end(),
                       [&](const Plane& p) { return dot(p.normal, centre) + p.distance < -radius; });
}

} // namespace

void SceneFrame::clear() {
    camera.reset();
    for (auto& list : shapes) list.clear();
    culled = 0;
}

std::size_t SceneFrame::drawn() const {
    std::size_t total = 0;
    for (const auto& list : shapes) total += list.size();
    return total;
}

Mat4 viewProjection(const CameraView& camera, const ViewSettings& settings) {
    // A camera from bad data still gives a usable view.
    float fov = std::isfinite(camera.fieldOfView) ? std::clamp(camera.fieldOfView, 5.0f, 170.0f) : 60.0f;
    return Mat4::perspective(fov, settings.aspect, settings.nearPlane, settings.farPlane) *
           Mat4::view(camera.position, camera.rotation);
}

void collectScene(const World& world, const ViewSettings& settings, SceneFrame& out) {
    out.clear();
    Collector collector(world, out);
    for (ObjectId root : world.roots()) collector.visit(root, {});
    if (!out.camera) return;
    auto planes = frustumPlanes(viewProjection(*out.camera, settings));
    for (auto& list : out.shapes) {
        auto kept = std::remove_if(list.begin(), list.end(), [&](const ShapeInstance& s) { return outside(planes, s); });
        out.culled += static_cast<std::size_t>(list.end() - kept);
        list.erase(kept, list.end());
    }
}

} // namespace qb
