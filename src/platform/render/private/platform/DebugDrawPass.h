#pragma once
// Draws the DebugDraw lines of the frame: the world lines with the scene
// camera over the scene (through walls, so hidden colliders still show)
// and the screen lines over everything, each kind in one call. Needs a
// current GL context for its whole life.
#include <memory>
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/RenderStats.h"
#include "platform/Vector4.h"

namespace orvo {

class Camera;
class DebugDraw;
class ShaderProgram;

class DebugDrawPass {
public:
    // Lines are drawn as quads this wide, in pixels: core profiles offer no
    // wide GL lines, and one-pixel lines fade to nothing under multisampling.
    static constexpr float kWorldLineWidth = 2.0f;
    static constexpr float kScreenLineWidth = 3.0f;

    DebugDrawPass();
    ~DebugDrawPass();
    bool Init(std::string& error);
    void DrawWorld(const DebugDraw& draw, const Camera& camera, int width, int height, RenderStats& stats);
    void DrawScreen(const DebugDraw& draw, int width, int height, RenderStats& stats);

private:
    struct Vertex {
        float x, y, z, w;  // clip space
        float r, g, b, a;
    };
    // The quad of `width` pixels around the clip-space segment a–b.
    void AddQuad(const Vector4& a, const Vector4& b, float width, int viewW, int viewH, const Color& color);
    void Submit(RenderStats& stats);

    std::unique_ptr<ShaderProgram> program_;
    unsigned vao_ = 0, vbo_ = 0;
    std::vector<Vertex> vertices_;
};

}  // namespace orvo
