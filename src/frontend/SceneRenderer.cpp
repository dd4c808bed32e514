#include "frontend/SceneRenderer.h"

#include <cstddef>
#include <type_traits>

namespace qb {
namespace {

static_assert(sizeof(BakedVertex) == 4 * sizeof(float) && std::is_standard_layout_v<BakedVertex>);
static_assert(sizeof(SoftVertex) == 8 * sizeof(float) && std::is_standard_layout_v<SoftVertex>);

constexpr float kFogStart = 120;
constexpr float kGroundDrop = 0.08f;   // under the scenes' own floors, clear of their depth
constexpr Color kGroundColor{0.37f, 0.55f, 0.27f, 1};

// Two programs from one source: shapes, and the ground. Faces come lit; only the haze is
// found here. The ground is one wide quad that reaches the horizon, so its haze is found per
// pixel; a shape is small enough for its haze to follow its corners.
const char* kShapeVertex = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 color;
uniform mat4 viewProjection;
uniform vec3 eye;
flat out vec3 paint;
#ifdef GROUND
out vec3 place;
#else
out float away;
#endif
void main() {
    gl_Position = viewProjection * vec4(position, 1.0);
    paint = color.rgb;
#ifdef GROUND
    place = position;
#else
    away = distance(position, eye);
#endif
}
)";

const char* kShapeFragment = R"(
flat in vec3 paint;
#ifdef GROUND
in vec3 place;
uniform vec3 eye;
#else
in float away;
#endif
uniform float fogStart;
uniform float fogEnd;
uniform vec3 fogColor;
out vec4 pixel;
void main() {
#ifdef GROUND
    float away = distance(place, eye);
#endif
    float fog = clamp((away - fogStart) / (fogEnd - fogStart), 0.0, 1.0);
    pixel = vec4(mix(paint, fogColor, fog * fog), 1.0);
}
)";

// The ray through each corner of the screen, as a difference of homogeneous points: that is
// linear across the screen, so it is found at the corners and only normalised per pixel.
const char* kSkyVertex = R"(
uniform mat4 inverseViewProjection;
uniform vec3 eye;
SCREEN_LINEAR out vec3 ray;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vec2 ndc = corner * 2.0 - 1.0;
    vec4 far = inverseViewProjection * vec4(ndc, 1.0, 1.0);
    ray = far.xyz - eye * far.w;
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(
SCREEN_LINEAR in vec3 ray;
uniform vec3 zenith;
uniform vec3 horizon;
out vec4 pixel;
void main() {
    float up = ray.y * inversesqrt(dot(ray, ray));
    pixel = vec4(mix(horizon, zenith, smoothstep(0.0, 0.45, up)), 1.0);
}
)";

// See-through quads: shadows and particles. Each fades towards its edge as a disc or as a
// rounded square (found from its corner coordinates), and into the haze as the shapes do.
const char* kSoftVertex = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 color;
layout(location = 2) in vec2 across;
layout(location = 3) in vec2 edge;
uniform mat4 viewProjection;
uniform vec3 eye;
uniform float fogStart;
uniform float fogEnd;
out vec4 paint;
out vec2 at;
flat out vec2 fade;
void main() {
    gl_Position = viewProjection * vec4(position, 1.0);
    float fog = clamp((distance(position, eye) - fogStart) / (fogEnd - fogStart), 0.0, 1.0);
    paint = vec4(color.rgb, color.a * (1.0 - fog * fog));
    at = across;
    fade = edge;
}
)";

const char* kSoftFragment = R"(
in vec4 paint;
in vec2 at;
flat in vec2 fade;
out vec4 pixel;
void main() {
    float alpha = paint.a;
    if (fade.x < 1.0) {
        vec2 a2 = at * at;
        float reach = mix(a2.x + a2.y, sqrt(a2.x * a2.x + a2.y * a2.y), fade.y);
        alpha *= 1.0 - smoothstep(fade.x * fade.x, 1.0, reach);
    }
    if (alpha < 0.004) discard;
    pixel = vec4(paint.rgb, alpha);
}
)";

Color mixColor(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

Color horizonOf(const Color& background) { return mixColor(background, {1, 1, 1, 1}, 0.35f); }

void setColor(GLint location, const Color& c) { glUniform3f(location, c.r, c.g, c.b); }

std::string buildShapeProgram(GlProgram& program, const std::string& defines) {
    return program.build((defines + kShapeVertex).c_str(), (defines + kShapeFragment).c_str());
}

} // namespace

SceneRenderer::~SceneRenderer() { glDeleteVertexArrays(1, &skyVao_); }

std::string SceneRenderer::init() {
    if (auto error = buildShapeProgram(shapes_, ""); !error.empty()) return "shape shader: " + error;
    if (auto error = buildShapeProgram(ground_, "#define GROUND\n"); !error.empty()) return "ground shader: " + error;
    if (auto error = sky_.build(kSkyVertex, kSkyFragment); !error.empty()) return "sky shader: " + error;
    if (auto error = soft_.build(kSoftVertex, kSoftFragment); !error.empty()) return "shadow and particle shader: " + error;
    glGenVertexArrays(1, &skyVao_);
    shapeBuffers_.create(sizeof(BakedVertex));
    shapeBuffers_.attribute(0, 3, GL_FLOAT, offsetof(BakedVertex, position));
    shapeBuffers_.attribute(1, 4, GL_UNSIGNED_BYTE, offsetof(BakedVertex, color));
    softBuffers_.create(sizeof(SoftVertex));
    softBuffers_.attribute(0, 3, GL_FLOAT, offsetof(SoftVertex, position));
    softBuffers_.attribute(1, 4, GL_UNSIGNED_BYTE, offsetof(SoftVertex, color));
    softBuffers_.attribute(2, 2, GL_FLOAT, offsetof(SoftVertex, u));
    softBuffers_.attribute(3, 2, GL_FLOAT, offsetof(SoftVertex, fadeFrom));
    glBindVertexArray(0);
    return {};
}

void SceneRenderer::drawQuads(const SoftQuads& quads, const CameraView& camera, const ViewSettings& view, const Mat4& viewProjection) {
    if (quads.triangles.empty()) return;
    softBuffers_.fill(quads.vertices, quads.triangles);
    soft_.use();
    glUniformMatrix4fv(soft_.uniform("viewProjection"), 1, GL_FALSE, viewProjection.m.data());
    glUniform3f(soft_.uniform("eye"), camera.position.x, camera.position.y, camera.position.z);
    glUniform1f(soft_.uniform("fogStart"), kFogStart);
    glUniform1f(soft_.uniform("fogEnd"), view.farPlane);
    // Tested against the scene's depth, but leaving it as it is: they hide nothing.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads.triangles.size()), GL_UNSIGNED_INT, nullptr);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void SceneRenderer::drawSky(const CameraView& camera, const Mat4& viewProjection) {
    sky_.use();
    Mat4 inverted = viewProjection.inverse();
    glUniformMatrix4fv(sky_.uniform("inverseViewProjection"), 1, GL_FALSE, inverted.m.data());
    glUniform3f(sky_.uniform("eye"), camera.position.x, camera.position.y, camera.position.z);
    setColor(sky_.uniform("zenith"), mixColor(camera.background, {0.2f, 0.4f, 0.8f, 1}, 0.2f));
    setColor(sky_.uniform("horizon"), horizonOf(camera.background));
    // Last, at the far end of the depth range: only what no shape covers is painted.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}


void SceneRenderer::drawIndices(const GlProgram& program, const CameraView& camera, const ViewSettings& view, const Mat4& viewProjection,
                                std::size_t first, std::size_t end) {
    if (first == end) return;
    program.use();
    glUniformMatrix4fv(program.uniform("viewProjection"), 1, GL_FALSE, viewProjection.m.data());
    glUniform3f(program.uniform("eye"), camera.position.x, camera.position.y, camera.position.z);
    glUniform1f(program.uniform("fogStart"), kFogStart);
    glUniform1f(program.uniform("fogEnd"), view.farPlane);
    setColor(program.uniform("fogColor"), horizonOf(camera.background));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(end - first), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(first * sizeof(std::uint32_t)));
}

void SceneRenderer::draw(const SceneFrame& frame, const ViewSettings& view) {
    if (!frame.camera) {
        glClearColor(0.1f, 0.12f, 0.1f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    const CameraView& camera = *frame.camera;
    glClear(GL_DEPTH_BUFFER_BIT);
    Mat4 viewProjection = qb::viewProjection(camera, view);

    // Near things first and the wide ground last, so that hidden pixels fail the depth test
    // before they are shaded.
    baked_.vertices.clear();
    baked_.triangles.clear();
    bakeScene(frame, meshes_, baked_);
    const std::size_t shapeIndices = baked_.triangles.size();
    groundFrame_.shapes[static_cast<std::size_t>(Shape::Kind::Plane)] = {
        {Mat4::pose({camera.position.x, -kGroundDrop, camera.position.z}, {}, {view.farPlane * 2, 1, view.farPlane * 2}), kGroundColor}};
    bakeScene(groundFrame_, meshes_, baked_);
    shapeBuffers_.fill(baked_.vertices, baked_.triangles);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    // The scene's axes are left-handed on screen (x right, y up, z ahead), so the faces wound
    // counter-clockwise around their outward normals reach the screen clockwise.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    drawIndices(shapes_, camera, view, viewProjection, 0, shapeIndices);
    drawIndices(ground_, camera, view, viewProjection, shapeIndices, baked_.triangles.size());
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    drawSky(camera, viewProjection);
    // After the sky, so that particles against it are not painted over.
    drawQuads(frame.quads, camera, view, viewProjection);
    glDisable(GL_DEPTH_TEST);
}

} // namespace qb
