#pragma once
// Draws the canvases: Images and Texts in tree order (later siblings over
// earlier ones), alpha multiplied through canvas groups. Consecutive quads
// that use the same picture go in one draw call. A canvas with a camera is
// drawn through that camera; one without is laid over the whole screen.
// Needs a current GL context for its whole life.
#include <memory>
#include <string>
#include <vector>

#include "platform/Matrix4x4.h"
#include "platform/RenderStats.h"
#include "platform/TextLayout.h"
#include "platform/VertexArray.h"

namespace orvo {

class Camera;
class Canvas;
class GlyphAtlas;
class Image;
class ShaderProgram;
class Text;
class TextureCache;
class Transform;

class UIPass {
public:
    UIPass();
    ~UIPass();
    bool Init(std::string& error);

    // The canvases drawn by `camera` (null: the ones without a camera).
    // Returns true when it drew any canvas.
    bool Draw(const Camera* camera, TextureCache& textures, RenderStats& stats);

    // Canvases that will be drawn by this camera (or, for null, overlay ones).
    static std::vector<Canvas*> CanvasesFor(const Camera* camera);

private:
    struct Vertex {
        float x, y, z;
        float u, v;
        float r, g, b, a;
        float lx, ly;               // from the rectangle's centre, canvas units
        float hw, hh, param, mode;  // half size, corner radius or text edge, what to draw
    };
    enum Mode { kSolid = 0, kPicture = 1, kTextFill = 2, kTextOutline = 3 };

    void DrawCanvas(Canvas& canvas, const Matrix4x4& viewProj, TextureCache& textures, RenderStats& stats);
    void Visit(Transform* t, TextureCache& textures);
    void AddImage(const Image& image, TextureCache& textures);
    void AddText(const Text& text);
    struct Quad {
        float x0, y0, x1, y1;  // local rectangle
        float u0, v0, u1, v1;  // picture coordinates of its bottom-left and top-right
        float cx, cy, hw, hh;  // centre and half size of the whole rectangle (rounded corners)
        float param;
        Mode mode;
    };
    // Adds a quad; a picture other than the batch's flushes the batch first.
    void Emit(const Matrix4x4& toWorld, const Quad& q, const float colour[4], unsigned texture);
    void Flush();
    void UploadAtlas();

    std::unique_ptr<ShaderProgram> program_;
    VertexArray quads_;
    unsigned atlasTexture_ = 0;
    int atlasGeneration_ = -1;
    std::vector<Vertex> vertices_;
    unsigned batchTexture_ = 0;  // 0: the batch has no picture yet
    RenderStats* stats_ = nullptr;
    unsigned whiteTexture_ = 0;
    std::vector<GlyphQuad> glyphs_;
};

}  // namespace orvo
