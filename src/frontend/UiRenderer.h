#pragma once
// Draws the canvas's triangles over the 3D view, blended, in the order they were painted.
#include "frontend/GlProgram.h"
#include "frontend/UiPainter.h"

#include <string>
#include <vector>

namespace qb {

class UiRenderer {
public:
    UiRenderer() = default;
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;
    ~UiRenderer();

    std::string init();   // an empty string on success
    // Into the current viewport, which shows the whole canvas.
    void draw(const std::vector<UiVertex>& vertices);

private:
    GlProgram program_;
    GLuint vao_ = 0;
    GLuint buffer_ = 0;
};

} // namespace qb
