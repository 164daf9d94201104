#pragma once
// Anti-aliasing as a post filter (in the manner of FXAA): where the
// luminance of a pixel's neighbours changes sharply, it blends along the
// edge's direction. One full-screen pass reading the frame once or a few
// times per pixel: far cheaper than multisampling on a software renderer,
// and it smooths the edges inside see-through textures (the goal net)
// that multisampling leaves. Needs a current GL context for its whole life.
#include <memory>
#include <string>

namespace orvo {

class ShaderProgram;

class EdgeFilterPass {
public:
    EdgeFilterPass();
    ~EdgeFilterPass();
    bool Init(std::string& error);

    // Filters the colour texture `frame` of `width` × `height` pixels into
    // the bound framebuffer (same size). Leaves depth test and blending off.
    // `byMesh`: the frame's alpha names the mesh of each pixel (see
    // MeshPass::SetEdgeIds) and only pixels where meshes meet are smoothed;
    // the output is then opaque.
    void Draw(unsigned frame, int width, int height, bool byMesh);

private:
    std::unique_ptr<ShaderProgram> program_;
    unsigned vao_ = 0;
};

}  // namespace orvo
