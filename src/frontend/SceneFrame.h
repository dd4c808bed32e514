#pragma once
// What one frame of the 3D view shows: the camera, every shape to draw, grouped by kind, and the
// see-through quads over them (shadows, particles). SceneLooks gathers it.
#include "frontend/EnclosedFaces.h"
#include "frontend/Mat4.h"
#include "frontend/ShapeMesh.h"
#include "frontend/SoftQuads.h"

#include "platform/Math.h"

#include <array>
#include <optional>
#include <vector>

namespace qb {

class Look;
struct WorldPose;

struct CameraView {
    Vec3 position{};
    Quat rotation{};
    float fieldOfView = 60;   // vertical, degrees
    Color background{0.55f, 0.75f, 0.95f, 1};
};

// One shape placed in the world: its unit mesh, at the level of detail its size on screen
// asks for, goes through `model`, less the faces another shape of its object hides.
struct ShapeInstance {
    Mat4 model{};
    Color color{};
    std::size_t detail = 0;
    FaceMasks hidden{};
};

struct SceneFrame {
    std::optional<CameraView> camera;
    std::array<std::vector<ShapeInstance>, kShapeKindCount> shapes;
    std::size_t culled = 0;   // shapes left out: behind, beside or beyond the view
    SoftQuads quads;          // drawn after the shapes, in their order: shadows, then particles
    std::size_t particles = 0;   // of the quads

    void clear();
    std::size_t drawn() const;
};

struct ViewSettings {
    float aspect = 16.0f / 9.0f;
    float nearPlane = 0.3f;
    float farPlane = 420;       // the fog has swallowed everything by then
    float pixelsHigh = 720;     // the view's height on screen
    float smallestPixels = 1;   // shapes that would cover less than this across are left out
    // Round shapes take the sides of one this many times narrower on screen.
    float detailCoarsening = 1;
};

// A sphere around a unit shape placed by `model`: half the unit box's diagonal, stretched by
// the longest axis.
float boundingRadius(const Mat4& model);

// What the camera sees: shapes outside it, or too small in it to see, are culled, and the round
// ones far away get fewer sides.
class ViewVolume {
public:
    ViewVolume(const CameraView& camera, const ViewSettings& settings);
    // A ball wholly outside the view.
    bool outside(const Vec3& centre, float radius) const;
    // False when the shape is out of sight; else its level of detail is set.
    bool place(Shape::Kind kind, ShapeInstance& shape) const;
    // Leaves out of the frame's shapes those out of sight, counting them.
    void cull(SceneFrame& frame) const;

private:
    struct Plane {
        Vec3 normal;
        float distance;
    };
    std::array<Plane, 6> planes_;
    Vec3 eye_;
    float pixelsPerRadian_;   // at the centre of the view, near enough everywhere
    float smallest_;
    float coarsening_;
};

Mat4 viewProjection(const CameraView& camera, const ViewSettings& settings);

// Where a look's space lies in the world at `clock`: its object's pose, turned by its spin.
Mat4 lookPose(const WorldPose& pose, const Look& look, double clock);
// Where a shape's unit mesh lies in its look's space.
Mat4 shapePose(const Shape& shape);
// Towards the sun, which lights the view and casts the shadows.
Vec3 sunDirection();

} // namespace qb
