#pragma once
// Draws the canvas's triangles over the 3D view, blended, in the order they were painted; glyphs
// take their coverage from the font atlas's texture, solid fills are drawn without it.
#include "frontend/FontAtlas.h"
#include "frontend/GlProgram.h"
#include "frontend/UiPainter.h"
#include "frontend/UiRuns.h"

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
    // Sends the atlas's rows that changed to its texture.
    void upload(FontAtlas& atlas);

private:
    GlProgram solids_;
    GlProgram glyphs_;
    std::vector<UiRun> runs_;
    GLuint vao_ = 0;
    GLuint buffer_ = 0;
    GLuint atlas_ = 0;
};

} // namespace qb
