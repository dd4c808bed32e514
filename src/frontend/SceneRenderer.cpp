#include "frontend/SceneRenderer.h"

#include <cstddef>
#include <type_traits>

namespace qb {
namespace {

static_assert(sizeof(ShapeInstance) == 20 * sizeof(float) && std::is_standard_layout_v<ShapeInstance>);
static_assert(sizeof(MeshVertex) == 6 * sizeof(float));

constexpr float kFogStart = 120;
constexpr float kGroundDrop = 0.08f;   // under the scenes' own floors, clear of their depth
constexpr Color kGroundColor{0.37f, 0.55f, 0.27f, 1};

const char* kShapeVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in mat4 model;
layout(location = 6) in vec4 color;
uniform mat4 viewProjection;
uniform vec3 eye;
uniform vec3 sunDirection;
uniform float fogStart;
uniform float fogEnd;
out vec3 shade;
out float fog;
void main() {
    vec4 world = model * vec4(position, 1.0);
    gl_Position = viewProjection * world;
    // The cofactor matrix turns normals as the inverse transpose does, and still works for a
    // shape squashed flat.
    mat3 m = mat3(model);
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    float handedness = dot(m[0], cross(m[1], m[2])) < 0.0 ? -1.0 : 1.0;
    vec3 n = normalize(cofactor * normal * handedness);
    float sun = max(dot(n, sunDirection), 0.0);
    float sky = 0.5 + 0.5 * n.y;
    shade = color.rgb * (0.42 + 0.22 * sky + 0.5 * sun);
    fog = clamp((distance(world.xyz, eye) - fogStart) / (fogEnd - fogStart), 0.0, 1.0);
}
)";

const char* kShapeFragment = R"(#version 330 core
in vec3 shade;
in float fog;
uniform vec3 fogColor;
out vec4 pixel;
void main() { pixel = vec4(mix(shade, fogColor, fog * fog), 1.0); }
)";

const char* kSkyVertex = R"(#version 330 core
out vec2 ndc;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    ndc = corner * 2.0 - 1.0;
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(#version 330 core
in vec2 ndc;
uniform mat4 inverseViewProjection;
uniform vec3 eye;
uniform vec3 zenith;
uniform vec3 horizon;
out vec4 pixel;
void main() {
    vec4 far = inverseViewProjection * vec4(ndc, 1.0, 1.0);
    vec3 ray = normalize(far.xyz / far.w - eye);
    pixel = vec4(mix(horizon, zenith, smoothstep(0.0, 0.45, ray.y)), 1.0);
}
)";

Color mixColor(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

Color horizonOf(const Color& background) { return mixColor(background, {1, 1, 1, 1}, 0.35f); }

void setColor(GLint location, const Color& c) { glUniform3f(location, c.r, c.g, c.b); }

} // namespace

SceneRenderer::~SceneRenderer() {
    for (Batch& batch : batches_) {
        glDeleteVertexArrays(1, &batch.vao);
        glDeleteBuffers(1, &batch.mesh);
    }
    glDeleteBuffers(1, &instances_);
    glDeleteVertexArrays(1, &skyVao_);
}

std::string SceneRenderer::init() {
    if (auto error = shapes_.build(kShapeVertex, kShapeFragment); !error.empty()) return "shape shader: " + error;
    if (auto error = sky_.build(kSkyVertex, kSkyFragment); !error.empty()) return "sky shader: " + error;
    glGenBuffers(1, &instances_);
    glGenVertexArrays(1, &skyVao_);
    for (std::size_t kind = 0; kind < kShapeKindCount; ++kind) {
        Batch& batch = batches_[kind];
        std::vector<MeshVertex> mesh = shapeMesh(static_cast<Shape::Kind>(kind));
        batch.vertices = static_cast<GLsizei>(mesh.size());
        glGenVertexArrays(1, &batch.vao);
        glBindVertexArray(batch.vao);
        glGenBuffers(1, &batch.mesh);
        glBindBuffer(GL_ARRAY_BUFFER, batch.mesh);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.size() * sizeof(MeshVertex)), mesh.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glBindBuffer(GL_ARRAY_BUFFER, instances_);
        for (GLuint column = 0; column < 4; ++column) {
            glEnableVertexAttribArray(2 + column);
            glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(ShapeInstance),
                                  reinterpret_cast<void*>(column * 4 * sizeof(float)));
            glVertexAttribDivisor(2 + column, 1);
        }
        glEnableVertexAttribArray(6);
        glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(ShapeInstance), reinterpret_cast<void*>(offsetof(ShapeInstance, color)));
        glVertexAttribDivisor(6, 1);
    }
    glBindVertexArray(0);
    return {};
}

void SceneRenderer::drawSky(const CameraView& camera, const Mat4& viewProjection) {
    sky_.use();
    Mat4 inverted = viewProjection.inverse();
    glUniformMatrix4fv(sky_.uniform("inverseViewProjection"), 1, GL_FALSE, inverted.m.data());
    glUniform3f(sky_.uniform("eye"), camera.position.x, camera.position.y, camera.position.z);
    setColor(sky_.uniform("zenith"), mixColor(camera.background, {0.2f, 0.4f, 0.8f, 1}, 0.2f));
    setColor(sky_.uniform("horizon"), horizonOf(camera.background));
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

void SceneRenderer::drawBatch(std::size_t kind, const std::vector<ShapeInstance>& instances) {
    if (instances.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    auto bytes = static_cast<GLsizeiptr>(instances.size() * sizeof(ShapeInstance));
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);   // a fresh store: no wait on the last frame
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances.data());
    glBindVertexArray(batches_[kind].vao);
    glDrawArraysInstanced(GL_TRIANGLES, 0, batches_[kind].vertices, static_cast<GLsizei>(instances.size()));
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
    drawSky(camera, viewProjection);

    shapes_.use();
    glUniformMatrix4fv(shapes_.uniform("viewProjection"), 1, GL_FALSE, viewProjection.m.data());
    glUniform3f(shapes_.uniform("eye"), camera.position.x, camera.position.y, camera.position.z);
    Vec3 sun = normalize({0.45f, 0.8f, 0.35f});
    glUniform3f(shapes_.uniform("sunDirection"), sun.x, sun.y, sun.z);
    glUniform1f(shapes_.uniform("fogStart"), kFogStart);
    glUniform1f(shapes_.uniform("fogEnd"), view.farPlane);
    setColor(shapes_.uniform("fogColor"), horizonOf(camera.background));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    // The scene's axes are left-handed on screen (x right, y up, z ahead), so the faces wound
    // counter-clockwise around their outward normals reach the screen clockwise.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);

    const auto planeKind = static_cast<std::size_t>(Shape::Kind::Plane);
    planes_ = frame.shapes[planeKind];
    Vec3 under{camera.position.x, -kGroundDrop, camera.position.z};
    planes_.push_back({Mat4::pose(under, {}, {view.farPlane * 2, 1, view.farPlane * 2}), kGroundColor});
    for (std::size_t kind = 0; kind < kShapeKindCount; ++kind) drawBatch(kind, kind == planeKind ? planes_ : frame.shapes[kind]);
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

} // namespace qb
