#pragma once
// A GL vertex array with its vertex buffer, and an index buffer when asked:
// made once by its owner and freed with it. Each pass of the renderer owns
// its arrays through this instead of writing the set-up and tear-down by
// hand. The GL context must be current for its whole life.
#include <cstddef>
#include <initializer_list>

namespace orvo {

class VertexArray {
public:
    // A float attribute of the vertex: its location, its number of floats
    // and its byte offset in the vertex.
    struct Attribute {
        unsigned location;
        int components;
        size_t offset;
    };

    VertexArray() = default;
    ~VertexArray();
    VertexArray(const VertexArray&) = delete;
    VertexArray& operator=(const VertexArray&) = delete;

    // Makes the array and its buffers and describes the attributes of a
    // vertex of `stride` bytes in the vertex buffer. Leaves the array and
    // both buffers bound, for the owner to fill or to add attributes of
    // other buffers; unbinds nothing.
    void Create(size_t stride, std::initializer_list<Attribute> attributes, bool withIndices = false);

    bool created() const { return vao_ != 0; }
    unsigned vao() const { return vao_; }
    unsigned vertexBuffer() const { return vbo_; }
    unsigned indexBuffer() const { return ebo_; }

private:
    unsigned vao_ = 0, vbo_ = 0, ebo_ = 0;
};

}  // namespace orvo
