#pragma once
// Draws a SceneFrame with OpenGL: a sky that fades to the horizon, a ground that reaches it,
// and every shape flat-shaded under one sun, fading into the haze with distance. Each shape
// kind is one instanced draw call.
#include "frontend/GlProgram.h"
#include "frontend/SceneFrame.h"

#include <array>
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
    struct Batch {
        GLuint vao = 0;
        GLuint mesh = 0;
        GLsizei vertices = 0;
    };
    void drawSky(const CameraView& camera, const Mat4& viewProjection);
    void drawBatch(std::size_t kind, const std::vector<ShapeInstance>& instances);

    GlProgram shapes_, sky_;
    std::array<Batch, kShapeKindCount> batches_{};
    GLuint instances_ = 0;
    GLuint skyVao_ = 0;
    std::vector<ShapeInstance> planes_;   // the scene's planes and the ground
};

} // namespace qb
