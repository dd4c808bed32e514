/*
 * Keeps two shader programs, one vertex buffer and one glyph texture on the GPU and turns a vertex
 * list into draw calls. init has to succeed first, with a GL context current, because upload and
 * draw use the objects it makes. upload must run before the draw whose text needs the new glyph
 * rows. draw has splitUiRuns cut the list, sends all vertices in one go and then switches program
 * and blending run by run, which keeps the painted order.
 */
#include "frontend/UiRenderer.h"

#include "platform/Ui.h"

#include <cstddef>

namespace qb {
namespace {

// The attribute pointers set in init read a vertex as packed floats: 2 for the position, 4 for the
// colour, 2 for the atlas place. Padding or an added field stops the build here.
static_assert(sizeof(UiVertex) == 8 * sizeof(float));

// Canvas pixels become clip space with y flipped: x = 0 lands on -1, x = canvas.x on 1, and y = 0
// on 1, the top edge.
const char* kVertex = R"(
layout(location = 0) in vec2 position;
layout(location = 1) in vec4 color;
layout(location = 2) in vec2 atlasAt;
uniform vec2 canvas;
out vec4 tint;
out vec2 texel;
void main() {
    gl_Position = vec4(position.x / canvas.x * 2.0 - 1.0, 1.0 - position.y / canvas.y * 2.0, 0.0, 1.0);
    tint = color;
    texel = atlasAt;
}
)";

const char* kSolidFragment = R"(
in vec4 tint;
out vec4 pixel;
void main() {
    pixel = tint;
}
)";

// The atlas has one channel, read as red; it scales only the alpha, so the glyph's colour stays
// pure at its soft edges.
const char* kGlyphFragment = R"(
in vec4 tint;
in vec2 texel;
uniform sampler2D atlas;
out vec4 pixel;
void main() {
    pixel = vec4(tint.rgb, tint.a * texture(atlas, texel).r);
}
)";

} // namespace

// GL ignores the name 0, so an init that stopped at a shader error needs no special case. The
// context must still be current.
UiRenderer::~UiRenderer() {
    glDeleteTextures(1, &atlas_);
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vao_);
}

std::string UiRenderer::init() {
    if (auto error = solids_.build(kVertex, kSolidFragment); !error.empty()) return "canvas fill shader: " + error;
    if (auto error = glyphs_.build(kVertex, kGlyphFragment); !error.empty()) return "canvas glyph shader: " + error;
    // Uniforms stay with their program, and these never change.
    for (const GlProgram* program : {&solids_, &glyphs_}) {
        program->use();
        glUniform2f(program->uniform("canvas"), kCanvasSize.x, kCanvasSize.y);
    }
    glUniform1i(glyphs_.uniform("atlas"), 0);
    glUseProgram(0);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    // Each glVertexAttribPointer call stores the buffer bound at that moment in the vertex array,
    // so this binding comes before them.
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, u)));
    glBindVertexArray(0);
    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kSide, FontAtlas::kSide, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps; with the single level made here the texture
    // would count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return {};
}

void UiRenderer::upload(FontAtlas& atlas) {
    const auto [first, end] = atlas.takeChangedRows();
    // The range is half open: rows 10 to 14 send 4 rows, starting 10 * kSide bytes into the
    // pixels.
    if (first >= end) return;
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, FontAtlas::kSide, end - first, GL_RED, GL_UNSIGNED_BYTE,
                    atlas.pixels().data() + static_cast<std::ptrdiff_t>(first) * FontAtlas::kSide);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void UiRenderer::draw(const std::vector<UiVertex>& vertices) {
    splitUiRuns(vertices, runs_);
    if (runs_.empty()) return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    // Alpha has its own factors so that the target keeps full coverage: a fill at 0.5 over 1 gives
    // 0.5 + 0.5 = 1, where the colour's factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)), vertices.data(), GL_STREAM_DRAW);
    for (const UiRun& run : runs_) {
        (run.textured ? glyphs_ : solids_).use();
        // Blending at alpha 1 gives the fill itself; without it the rasteriser skips reading
        // the pixels below.
        if (run.opaque) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
    }
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_BLEND);
}

} // namespace qb
