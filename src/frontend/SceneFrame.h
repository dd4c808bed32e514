#pragma once
// What one frame of the 3D view shows: the camera and every shape to draw, grouped by kind.
#include "frontend/Mat4.h"
#include "frontend/ShapeMesh.h"

#include "platform/Math.h"

#include <array>
#include <optional>
#include <vector>

namespace qb {

class World;

struct CameraView {
    Vec3 position{};
    Quat rotation{};
    float fieldOfView = 60;   // vertical, degrees
    Color background{0.55f, 0.75f, 0.95f, 1};
};

// One shape placed in the world: its unit mesh, at the level of detail its size on screen
// asks for, goes through `model`.
struct ShapeInstance {
    Mat4 model{};
    Color color{};
    std::size_t detail = 0;
};

struct SceneFrame {
    std::optional<CameraView> camera;
    std::array<std::vector<ShapeInstance>, kShapeKindCount> shapes;
    std::size_t culled = 0;   // shapes left out: behind, beside or beyond the view

    void clear();
    std::size_t drawn() const;
};

struct ViewSettings {
    float aspect = 16.0f / 9.0f;
    float nearPlane = 0.3f;
    float farPlane = 420;       // the fog has swallowed everything by then
    float pixelsHigh = 720;     // the view's height on screen
    float smallestPixels = 1;   // shapes that would cover less than this across are left out
};

// Walks the active objects: each shape of each look goes in at its world pose, and the first
// active camera becomes the view. Shapes outside the view, or too small in it to see, are
// culled when there is a camera, and the round ones far away get fewer sides.
void collectScene(const World& world, const ViewSettings& settings, SceneFrame& out);

Mat4 viewProjection(const CameraView& camera, const ViewSettings& settings);

} // namespace qb
