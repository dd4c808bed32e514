#pragma once
// Draws a SceneFrame with OpenGL: a sky that fades to the horizon, a ground that reaches it,
// and every shape flat-shaded under one sun, fading into the haze with distance: all shapes in
// one draw call, the ground in a second with a cheaper shader; then the shadows and particles,
// see-through, in a third.
#include "frontend/GlProgram.h"
#include "frontend/SceneBake.h"
#include "frontend/SceneFrame.h"
#include "frontend/StreamedTriangles.h"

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
    const ShapeMeshes& meshes() const { return meshes_; }

private:
    void drawSky(const CameraView& camera, const ViewSettings& view, const Mat4& viewProjection);
    void drawQuads(const SoftQuads& quads, const CameraView& camera, const ViewSettings& view, const Mat4& viewProjection);
    // Draws the baked triangles whose indices lie in [first, end).
    void drawIndices(const GlProgram& program, const CameraView& camera, const ViewSettings& view, const Mat4& viewProjection,
                     std::size_t first, std::size_t end);

    GlProgram shapes_, ground_, sky_, soft_;
    ShapeMeshes meshes_ = allShapeMeshes();
    BakedScene baked_;
    SceneFrame groundFrame_;
    StreamedTriangles shapeBuffers_, softBuffers_;
    GLuint skyVao_ = 0;
};

} // namespace qb
