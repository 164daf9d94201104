/*
 * Owns a vertex array with its vertex buffer and optional index buffer, describes the float
 * attributes once, and deletes what was created.
 */
#include "platform/VertexArray.h"

#include <epoxy/gl.h>

namespace orvo {

VertexArray::~VertexArray() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ebo_) glDeleteBuffers(1, &ebo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

// Leaves the vertex array bound. The buffers are bound after it because it records the index
// binding, and each attribute pointer captures the current vertex buffer.
void VertexArray::Create(size_t stride, std::initializer_list<Attribute> attributes, bool withIndices) {
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    if (withIndices) {
        glGenBuffers(1, &ebo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    }
    for (const Attribute& a : attributes) {
        glEnableVertexAttribArray(a.location);
        glVertexAttribPointer(a.location, a.components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                              reinterpret_cast<void*>(a.offset));
    }
}

}  // namespace orvo
