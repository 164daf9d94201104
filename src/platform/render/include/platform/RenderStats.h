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
    int shadowMapsDrawn = 0;  // 0 when the last frame's shadow map still held
    int shadowMapSize = 0;    // its side in texels (0: no shadows)
    int clears = 0;       // clears of the frame's target (each a pass over all its pixels)
};

}  // namespace orvo
