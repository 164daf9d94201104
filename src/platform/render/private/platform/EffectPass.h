#pragma once
// Draws trails (camera-facing ribbons) and particles (camera-facing soft
// quads) blended over the meshes: all of them in one buffer and one call
// per camera. Needs a current GL context for its whole life.
#include <memory>
#include <string>
#include <vector>

#include "platform/RenderStats.h"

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
    void Draw(const Camera& camera, RenderStats& stats);

private:
    struct Vertex {
        float x, y, z;
        float r, g, b, a;
        float u, v;  // u < 0: no round mask (ribbons)
    };
    void AddTrail(const TrailRenderer& trail, const Camera& camera);
    void AddParticles(const ParticleSystem& system, const Camera& camera);

    std::unique_ptr<ShaderProgram> program_;
    unsigned vao_ = 0, vbo_ = 0;
    std::vector<Vertex> vertices_;
};

}  // namespace orvo
