/*
 * Owns a vertex array and its two buffers: create() makes them and keeps the stride, attribute()
 * describes the vertex layout, and fillBytes() replaces the contents of both buffers. create()
 * comes first, with a GL context current, because the other calls bind the names it makes.
 */
#include "frontend/StreamedTriangles.h"

namespace qb {

StreamedTriangles::~StreamedTriangles() {
    // Names still 0, when create() never ran, are silently ignored by the glDelete calls.
    glDeleteBuffers(1, &vertices_);
    glDeleteBuffers(1, &triangles_);
    glDeleteVertexArrays(1, &array_);
}

void StreamedTriangles::create(std::size_t stride) {
    stride_ = static_cast<GLsizei>(stride);
    glGenVertexArrays(1, &array_);
    glBindVertexArray(array_);
    glGenBuffers(1, &vertices_);
    glGenBuffers(1, &triangles_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    // The vertex array remembers this binding, so fillBytes() reaches the index buffer by binding
    // the array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, triangles_);
}

void StreamedTriangles::attribute(GLuint index, GLint count, GLenum type, std::size_t offset) const {
    glBindVertexArray(array_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glEnableVertexAttribArray(index);
    // Bytes are colours, read as 0..1.
    glVertexAttribPointer(index, count, type, type == GL_UNSIGNED_BYTE ? GL_TRUE : GL_FALSE, stride_, reinterpret_cast<void*>(offset));
}

void StreamedTriangles::fillBytes(const void* vertices, std::size_t bytes, const std::vector<std::uint32_t>& triangles) const {
    glBindVertexArray(array_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);   // not part of the vertex array's state
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), vertices, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(std::uint32_t)), triangles.data(),
                 GL_STREAM_DRAW);
}

} // namespace qb
