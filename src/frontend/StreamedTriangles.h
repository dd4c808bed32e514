#pragma once
// A vertex array with its own vertex and index buffers, filled afresh each frame: fresh stores
// mean no waiting on the frame before. Or its vertices are kept from frame to frame, rewritten
// only where they changed, and only its triangles are filled afresh.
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

    // The kept vertices: the whole list anew, or only the vertices [first, end) of it.
    template <class Vertex>
    void keep(const std::vector<Vertex>& vertices, bool whole, std::size_t first, std::size_t end) const {
        if (whole) {
            writeBytes(vertices.data(), 0, vertices.size() * sizeof(Vertex), true);
        } else if (first < end && end <= vertices.size()) {
            writeBytes(vertices.data() + first, first * sizeof(Vertex), (end - first) * sizeof(Vertex), false);
        }
    }
    GLuint array() const { return array_; }
    // Binds the array with new triangles over the kept vertices.
    void fillTriangles(const std::vector<std::uint32_t>& triangles) const;

private:
    void writeBytes(const void* vertices, std::size_t offset, std::size_t bytes, bool whole) const;
    void fillBytes(const void* vertices, std::size_t bytes, const std::vector<std::uint32_t>& triangles) const;

    GLuint array_ = 0, vertices_ = 0, triangles_ = 0;
    GLsizei stride_ = 0;
};

} // namespace qb
