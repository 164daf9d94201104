#pragma once
// What one rendered frame cost, for tests, the benchmark and the log.
namespace orvo {

struct RenderStats {
    int drawCalls = 0;
    int meshes = 0;       // mesh instances drawn (all cameras and the shadow map)
    int triangles = 0;
    int uiQuads = 0;
    int trailPoints = 0;
    int particles = 0;
};

}  // namespace orvo
