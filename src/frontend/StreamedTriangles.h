#pragma once
// A vertex array with its own vertex and index buffers, filled afresh each frame: fresh stores
// mean no waiting on the frame before.
#include "frontend/GlProgram.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qb {

class StreamedTriangles {
public:
    StreamedTriangles() = default;
    StreamedTriangles(const StreamedTriangles&) = delete;
    StreamedTriangles& operator=(const StreamedTriangles&) = delete;
    ~StreamedTriangles();

    // Makes the buffers of vertices of `stride` bytes, ready for `attribute`.
    void create(std::size_t stride);
    // Attribute `index` reads `count` values of `type` at `offset` in each vertex.
    void attribute(GLuint index, GLint count, GLenum type, std::size_t offset) const;
    // Binds the array with the new vertices and triangles (three indices each) in it.
    template <class Vertex>
    void fill(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& triangles) const {
        fillBytes(vertices.data(), vertices.size() * sizeof(Vertex), triangles);
    }

private:
    void fillBytes(const void* vertices, std::size_t bytes, const std::vector<std::uint32_t>& triangles) const;

    GLuint array_ = 0, vertices_ = 0, triangles_ = 0;
    GLsizei stride_ = 0;
};

} // namespace qb
