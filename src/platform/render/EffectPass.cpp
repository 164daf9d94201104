/*
 * Turns trails and particles into one list of coloured triangles in world space and draws it,
 * blended over the scene, with a single draw call. Draw empties vertices_, lets AddTrail and
 * AddParticles append ribbons and quads for the objects this camera shows, then uploads the list.
 * Both kinds share one vertex layout and one shader, where the UV tells a round particle from a
 * plain ribbon. Init has to succeed before Draw, which uses its program and vertex array.
 */
#include "platform/EffectPass.h"

#include <epoxy/gl.h>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/ParticleSystem.h"
#include "platform/ShaderProgram.h"
#include "platform/TrailRenderer.h"

namespace orvo {

namespace {

const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUV;
uniform mat4 uViewProj;
out vec4 vColor;
out vec2 vUV;
void main() {
    vColor = aColor;
    vUV = aUV;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Particles run their UV from 0 to 1 across the quad, so r is 0 in the middle and 1 halfway along
// each edge; the mask fades from 0.55 to 1 and blanks the corners. Trails pass -1 for u and skip
// the mask.
const char* kFragment = R"(
in vec4 vColor;
in vec2 vUV;
out vec4 fragColor;
void main() {
    float mask = 1.0;
    if (vUV.x >= 0.0) {
        float r = length(vUV - vec2(0.5)) * 2.0;
        mask = 1.0 - smoothstep(0.55, 1.0, r);
    }
    fragColor = vec4(vColor.rgb, vColor.a * mask);
}
)";

bool InLayers(const Camera& camera, const Component& c) {
    // Masking with 31 keeps the shift inside 32 bits: layer 3 tests the bit of value 8.
    return (camera.cullingMask & (1u << (c.gameObject()->layer() & 31))) != 0;
}

}  // namespace

EffectPass::EffectPass() = default;

EffectPass::~EffectPass() = default;

bool EffectPass::Init(std::string& error) {
    program_ = std::make_unique<ShaderProgram>();
    if (!program_->Build("effects", kVertex, kFragment, error)) return false;
    strips_.Create(sizeof(Vertex), {{0, 3, offsetof(Vertex, x)}, {1, 4, offsetof(Vertex, r)}, {2, 2, offsetof(Vertex, u)}});
    glBindVertexArray(0);
    return true;
}

void EffectPass::AddTrail(const TrailRenderer& trail, const Camera& camera) {
    // Newest first: the head, then the samples back to the oldest.
    std::vector<Vector3> pts;
    std::vector<float> ages;
    if (trail.hasHead() && trail.emitting) {
        pts.push_back(trail.head());
        ages.push_back(0);
    }
    const auto& samples = trail.points();
    for (auto it = samples.rbegin(); it != samples.rend(); ++it) {
        // Two points in one place would make a segment without direction, and so without a side to
        // widen it to.
        if (!pts.empty() && Vector3::Distance(pts.back(), it->position) < 1e-4f) continue;
        pts.push_back(it->position);
        ages.push_back(trail.AgeOf(*it));
    }
    // A ribbon needs one segment at least; sideAt also counts on a second point when it looks back
    // from the last one.
    if (pts.size() < 2) return;
    Vector3 eye = camera.transform()->position();
    Vector3 viewDir = camera.transform()->forward();
    auto sideAt = [&](size_t i) {
        Vector3 along = i + 1 < pts.size() ? pts[i + 1] - pts[i] : pts[i] - pts[i - 1];
        Vector3 toEye = camera.orthographic ? -viewDir : eye - pts[i];
        Vector3 side = Vector3::Cross(along, toEye);
        // A segment pointing straight at the eye leaves no usable cross product, so world up
        // stands in for the eye direction.
        return side.sqrMagnitude() > 1e-12f ? side.normalized() : Vector3::Cross(along, Vector3::up()).normalized();
    };
    auto vertexPair = [&](size_t i, Vertex& left, Vertex& right) {
        // With width 0.4, endWidth 0, time 2 and age 1, t is 0.5, the ribbon is 0.2 wide there and
        // w is 0.1 to each side.
        float t = Mathf::Clamp01(ages[i] / trail.time);
        float w = Mathf::Lerp(trail.width, trail.endWidth, t) * 0.5f;
        Color c = Color::Lerp(trail.startColor, trail.endColor, t);
        Vector3 s = sideAt(i) * w;
        Vector3 a = pts[i] - s, b = pts[i] + s;
        left = {a.x, a.y, a.z, c.r, c.g, c.b, c.a, -1, 0};
        right = {b.x, b.y, b.z, c.r, c.g, c.b, c.a, -1, 0};
    };
    Vertex l0, r0, l1, r1;
    vertexPair(0, l0, r0);
    for (size_t i = 1; i < pts.size(); ++i) {
        vertexPair(i, l1, r1);
        vertices_.insert(vertices_.end(), {l0, r0, r1, l0, r1, l1});
        // The far edge of this segment is reused as the near edge of the next, so the ribbon has
        // no gaps; n points give 6 * (n - 1) vertices.
        l0 = l1;
        r0 = r1;
    }
}

void EffectPass::AddParticles(const ParticleSystem& system, const Camera& camera) {
    // Quads are spanned by the camera's own axes, so they face the view whatever way it turns.
    Vector3 right = camera.transform()->right();
    Vector3 up = camera.transform()->up();
    for (const Particle& p : system.particles()) {
        float h = system.SizeOf(p) * 0.5f;
        Color c = system.ColorOf(p);
        Vector3 r = right * h, u = up * h;
        Vector3 q[4] = {p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u};
        const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        Vertex v[4];
        for (int i = 0; i < 4; ++i) v[i] = {q[i].x, q[i].y, q[i].z, c.r, c.g, c.b, c.a, uv[i][0], uv[i][1]};
        vertices_.insert(vertices_.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
    }
}

void EffectPass::Draw(const Camera& camera, RenderStats& stats, const std::function<void()>& beforeDrawing) {
    vertices_.clear();
    for (TrailRenderer* t : TrailRenderer::all()) {
        if (!t->gameObject() || !t->gameObject()->activeInHierarchy() || !t->enabled() || !InLayers(camera, *t)) continue;
        AddTrail(*t, camera);
        stats.trailPoints += t->positionCount();
    }
    for (ParticleSystem* p : ParticleSystem::all()) {
        if (!p->gameObject() || !p->gameObject()->activeInHierarchy() || !InLayers(camera, *p)) continue;
        AddParticles(*p, camera);
        stats.particles += p->particleCount();
    }
    if (vertices_.empty()) return;
    // Called only once something is known to be drawn, and before this pass sets any GL state of
    // its own.
    beforeDrawing();
    Matrix4x4 viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
    program_->Use();
    glUniformMatrix4fv(program_->Uniform("uViewProj"), 1, GL_FALSE, viewProj.data());
    glBindVertexArray(strips_.vao());
    glBindBuffer(GL_ARRAY_BUFFER, strips_.vertexBuffer());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glEnable(GL_DEPTH_TEST);
    // Effects are hidden by solid things in front of them but write no depth, so they never cut
    // holes in one another.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    stats.drawCalls += 1;
    // Depth writes go back on because a later depth clear obeys this mask too.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace orvo
