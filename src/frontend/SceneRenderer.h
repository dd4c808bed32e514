#pragma once
// Draws a SceneFrame with OpenGL: a sky that fades to the horizon, a ground that reaches it,
// and every shape flat-shaded under one sun, fading into the haze with distance, all shapes
// in one draw call.
#include "frontend/GlProgram.h"
#include "frontend/SceneBake.h"
#include "frontend/SceneFrame.h"

#include <string>
#include <vector>

namespace qb {

class SceneRenderer {
public:
    SceneRenderer() = default;
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;
    ~SceneRenderer();

    std::string init();   // an empty string on success
    // Draws into the current viewport; without a camera only clears it.
    void draw(const SceneFrame& frame, const ViewSettings& view);

private:
    void drawSky(const CameraView& camera, const Mat4& viewProjection);
    void drawShapes();

    GlProgram shapes_, sky_;
    ShapeMeshes meshes_ = allShapeMeshes();
    BakedScene baked_;
    SceneFrame ground_;
    GLuint shapeVao_ = 0, vertices_ = 0, triangles_ = 0;
    GLuint skyVao_ = 0;
};

} // namespace qb
