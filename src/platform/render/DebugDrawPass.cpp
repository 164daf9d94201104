/*
 * Turns debug lines, given in the world or in screen pixels, into quads of constant pixel width
 * and blends them over the picture. DrawWorld and DrawScreen each refill the shared vertex list
 * with clip-space corners through AddQuad, then Submit uploads the list and draws it in one call.
 * Init must have succeeded before either has lines to draw, because Submit uses the program and
 * buffers made there.
 */
#include "platform/DebugDrawPass.h"

#include <cstddef>

#include <epoxy/gl.h>

#include "platform/Camera.h"
#include "platform/DebugDraw.h"
#include "platform/Matrix4x4.h"
#include "platform/Vector2.h"
#include "platform/ShaderProgram.h"

namespace orvo {

namespace {

// Corners arrive in clip space, already widened on the CPU, so no matrix is needed here.
const char* kVertex = R"(
layout(location = 0) in vec4 aPos;
layout(location = 1) in vec4 aColor;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = aPos;
}
)";

const char* kFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// In front of the eye: segments crossing it are cut here so that no end
// point projects through the eye to the far side of the screen.
constexpr float kNearW = 1e-3f;

// Blends w along with x, y and z: before the perspective divide the segment is still straight, so
// the cut point lies on it.
Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}

}  // namespace

DebugDrawPass::DebugDrawPass() = default;

DebugDrawPass::~DebugDrawPass() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool DebugDrawPass::Init(std::string& error) {
    program_ = std::make_unique<ShaderProgram>();
    if (!program_->Build("debug lines", kVertex, kFragment, error)) return false;
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    // The vertex array records whichever buffer is bound at this call, so vbo_ has to be bound
    // first.
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, r)));
    glBindVertexArray(0);
    return true;
}

void DebugDrawPass::DrawWorld(const DebugDraw& draw, const Camera& camera, int width, int height,
                              RenderStats& stats) {
    vertices_.clear();
    Matrix4x4 viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
    for (const DebugDraw::Line& l : draw.lines()) {
        Vector4 a = viewProj * Vector4(l.a, 1), b = viewProj * Vector4(l.b, 1);
        if (a.w < kNearW && b.w < kNearW) continue;
        // The ends lie on opposite sides of kNearW, so the divisor is never zero. With a.w = -1
        // and b.w = 3, t = 1.001 / 4 = 0.25025 and the new w is 0.001.
        if (a.w < kNearW) a = Lerp(a, b, (kNearW - a.w) / (b.w - a.w));
        else if (b.w < kNearW) b = Lerp(b, a, (kNearW - b.w) / (a.w - b.w));
        AddQuad(a, b, kWorldLineWidth, width, height, l.color);
    }
    Submit(stats);
}

void DebugDrawPass::DrawScreen(const DebugDraw& draw, int width, int height, RenderStats& stats) {
    vertices_.clear();
    // Pixels count from the bottom left: in a view 800 wide, x = 200 becomes 200 / 800 * 2 - 1 =
    // -0.5. With w = 1 the divide changes nothing.
    auto clip = [&](const Vector2& p) {
        return Vector4(p.x / static_cast<float>(width) * 2 - 1, p.y / static_cast<float>(height) * 2 - 1, 0, 1);
    };
    for (const DebugDraw::ScreenLine& l : draw.screenLines())
        AddQuad(clip(l.a), clip(l.b), kScreenLineWidth, width, height, l.color);
    Submit(stats);
}

void DebugDrawPass::AddQuad(const Vector4& a, const Vector4& b, float lineWidth, int viewW, int viewH,
                            const Color& color) {
    // The offsets are worked out in pixels and scaled back by each end's w,
    // so the line keeps its width in the picture at any distance.
    Vector2 pa(a.x / a.w * viewW * 0.5f, a.y / a.w * viewH * 0.5f);
    Vector2 pb(b.x / b.w * viewW * 0.5f, b.y / b.w * viewH * 0.5f);
    Vector2 d = pb - pa;
    float length = d.magnitude();
    float half = lineWidth * 0.5f;
    // A zero-length line (a finger that has not moved) still shows as a dot.
    Vector2 along = length > 1e-4f ? d * (half / length) : Vector2(half, 0);
    Vector2 side(-along.y, along.x);
    auto corner = [&](const Vector4& p, const Vector2& offset) {
        // Undoes the pixel scaling and the coming divide by w. For 2 pixels at w = 5 in a view 800
        // wide, 2 / 400 * 5 = 0.025, which the divide turns back into 0.005, or 2 pixels.
        float sx = offset.x / (viewW * 0.5f) * p.w, sy = offset.y / (viewH * 0.5f) * p.w;
        return Vertex{p.x + sx, p.y + sy, p.z, p.w, color.r, color.g, color.b, color.a};
    };
    // Both ends are pushed out by half the width, so a zero-length line becomes a square of
    // lineWidth.
    Vertex q[4] = {corner(a, -along - side), corner(b, along - side), corner(b, along + side), corner(a, -along + side)};
    vertices_.insert(vertices_.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
}

void DebugDrawPass::Submit(RenderStats& stats) {
    if (vertices_.empty()) return;
    program_->Use();
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Replaces the whole store on each call, so the list may grow freely and world and screen
    // lines can share one buffer.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    // Lines show through whatever geometry is in front of them. Depth testing and culling are
    // still off on return.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    stats.drawCalls += 1;
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace orvo
