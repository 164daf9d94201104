#pragma once
// Draws trails (camera-facing ribbons) and particles (camera-facing soft
// quads) blended over the meshes: all of them in one buffer and one call
// per camera. Needs a current GL context for its whole life.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/RenderStats.h"
#include "platform/VertexArray.h"

namespace orvo {

class Camera;
class ShaderProgram;
class TrailRenderer;
class ParticleSystem;

class EffectPass {
public:
    EffectPass();
    ~EffectPass();
    bool Init(std::string& error);
    // `beforeDrawing` runs first when there is anything to draw (the
    // renderer's depth clear for this camera).
    void Draw(const Camera& camera, RenderStats& stats, const std::function<void()>& beforeDrawing);

private:
    struct Vertex {
        float x, y, z;
        float r, g, b, a;
        float u, v;  // u < 0: no round mask (ribbons)
    };
    void AddTrail(const TrailRenderer& trail, const Camera& camera);
    void AddParticles(const ParticleSystem& system, const Camera& camera);

    std::unique_ptr<ShaderProgram> program_;
    VertexArray strips_;
    std::vector<Vertex> vertices_;
};

}  // namespace orvo
