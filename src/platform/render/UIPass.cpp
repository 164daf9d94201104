/*
 * Draws canvases as textured quads, batched by texture and blended in painter's order. For a
 * camera, or for the screen when there is none, it gathers the root canvases, walks each one's
 * transforms and turns images and labels into world-space vertices. These collect in one shared
 * list that is drawn when the texture changes and at the end of each canvas. Glyphs come from the
 * shared atlas, whose changed rows are copied to a texture before any batch that reads them. Init
 * must succeed before anything is drawn.
 */
#include "platform/UIPass.h"

#include <algorithm>

#include <epoxy/gl.h>

#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/GlyphAtlas.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/ShaderProgram.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/TextureCache.h"

namespace orvo {

namespace {

const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aRect;
uniform mat4 uViewProj;
out vec2 vUV;
out vec4 vColor;
out vec2 vLocal;
flat out vec4 vRect;
void main() {
    vUV = aUV;
    vColor = aColor;
    vLocal = aLocal;
    vRect = aRect;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// aRect carries half width, half height, a parameter and the mode. Mode 0 is plain colour, 1
// multiplies by the picture, and from 2 on the texel is a distance field cut at 0.5 or at the
// parameter. For modes 0 and 1 the parameter is a corner radius, and dist is negative inside the
// rounded box. With half size 50 × 20 and radius 10, the corner (50, 20) gives q = (10, 10) and
// dist = 14.1 - 10 = 4.1, so it is cut away, while (50, 0) gives 0, right on the edge. fwidth
// keeps the soft edge about a pixel wide at any scale.
const char* kFragment = R"(
in vec2 vUV;
in vec4 vColor;
in vec2 vLocal;
flat in vec4 vRect;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    int mode = int(vRect.w + 0.5);
    vec4 c = vColor;
    vec4 texel = texture(uTex, vUV);
    if (mode == 1) c *= texel;
    if (mode >= 2) {
        float d = texel.r;
        float edge = mode == 2 ? 0.5 : vRect.z;
        float w = max(fwidth(d) * 0.7, 1e-3);
        c.a *= smoothstep(edge - w, edge + w, d);
    } else if (vRect.z > 0.0) {
        vec2 q = abs(vLocal) - vRect.xy + vRect.z;
        float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vRect.z;
        float aa = max(fwidth(dist), 1e-4);
        c.a *= 1.0 - smoothstep(-aa, aa, dist);
    }
    if (c.a <= 0.0) discard;
    fragColor = c;
}
)";

// The layer wraps at 32, so the shift stays defined: layer 33 tests bit 1.
bool InLayers(const Camera& camera, const GameObject& obj) {
    return (camera.cullingMask & (1u << (obj.layer() & 31))) != 0;
}

}  // namespace

UIPass::UIPass() = default;

UIPass::~UIPass() {
    if (atlasTexture_) glDeleteTextures(1, &atlasTexture_);
}

bool UIPass::Init(std::string& error) {
    program_ = std::make_unique<ShaderProgram>();
    if (!program_->Build("ui", kVertex, kFragment, error)) return false;
    // The locations and component counts must match the layout lines of kVertex.
    quads_.Create(sizeof(Vertex), {{0, 3, offsetof(Vertex, x)},
                                   {1, 2, offsetof(Vertex, u)},
                                   {2, 4, offsetof(Vertex, r)},
                                   {3, 2, offsetof(Vertex, lx)},
                                   {4, 4, offsetof(Vertex, hw)}});
    glBindVertexArray(0);

    glGenTextures(1, &atlasTexture_);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    // Only reserves storage; UploadAtlas fills in the rows that hold glyphs.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, GlyphAtlas::kSize, GlyphAtlas::kSize, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

std::vector<Canvas*> UIPass::CanvasesFor(const Camera* camera) {
    // The root canvases that hold something to draw, found from the graphics.
    std::vector<Canvas*> out;
    for (Graphic* g : Graphic::all()) {
        GameObject* obj = g->gameObject();
        if (!obj || !obj->activeInHierarchy() || !g->enabled()) continue;
        Canvas* root = nullptr;
        // The walk goes on to the top, so the outermost enabled canvas wins and nested ones are
        // drawn as part of it.
        for (Transform* t = obj->transform(); t; t = t->parent())
            if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) root = c;
        if (!root || std::find(out.begin(), out.end(), root) != out.end()) continue;
        Camera* cam = root->worldCamera();
        bool drawnByCamera = cam && cam->isActiveAndEnabled();
        // A canvas whose camera is missing or inactive falls back to the screen pass (null
        // camera). One whose active camera masks out its layer is drawn in neither.
        if (camera ? (drawnByCamera && cam == camera && InLayers(*camera, *root->gameObject())) : !drawnByCamera)
            out.push_back(root);
    }
    // Stable, so canvases of equal order keep the order in which their graphics were found.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

void UIPass::UploadAtlas() {
    GlyphAtlas& atlas = GlyphAtlas::Shared();
    if (atlas.generation() == atlasGeneration_ && !atlas.dirty()) return;
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A new atlas is uploaded whole: the rows it holds, which cover every
    // row an older one put glyphs in. No glyph lies below them, so the
    // texture there is never read.
    bool whole = atlas.generation() != atlasGeneration_;
    int top = whole ? 0 : atlas.dirtyTop();
    // Limited to the packed rows, since pixels() holds no more than those. With dirty rows 120 to
    // 160, 40 rows are sent, starting at byte 120 * 2048.
    int bottom = std::min(whole ? GlyphAtlas::kSize : atlas.dirtyBottom(), atlas.rows());
    if (bottom > top)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, GlyphAtlas::kSize, bottom - top, GL_RED, GL_UNSIGNED_BYTE,
                        atlas.pixels().data() + static_cast<size_t>(top) * GlyphAtlas::kSize);
    atlas.MarkUploaded();
    atlasGeneration_ = atlas.generation();
}

// Appends a quad as two triangles, flushing first if it needs another texture than the batch has.
// Solid quads ignore the texture and so join any batch: a panel, a label, another panel and then a
// picture make two draw calls, the first three quads' worth sharing the atlas.
void UIPass::Emit(const Matrix4x4& toWorld, const Quad& q, const float c[4], unsigned texture) {
    if (q.mode != kSolid) {
        if (batchTexture_ != 0 && texture != batchTexture_) Flush();
        batchTexture_ = texture;
    }
    const float xs[4] = {q.x0, q.x1, q.x1, q.x0};
    const float ys[4] = {q.y0, q.y0, q.y1, q.y1};
    const float us[4] = {q.u0, q.u1, q.u1, q.u0};
    const float vs[4] = {q.v0, q.v0, q.v1, q.v1};
    Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        Vector3 w = toWorld.MultiplyPoint3x4({xs[i], ys[i], 0});
        // The position is in world space, but the offset from the centre stays in local units, as
        // do the half sizes the shader compares it with.
        v[i] = {w.x, w.y, w.z, us[i], vs[i], c[0], c[1], c[2], c[3], xs[i] - q.cx, ys[i] - q.cy, q.hw, q.hh, q.param,
                static_cast<float>(q.mode)};
    }
    vertices_.insert(vertices_.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
}

// Draws and empties the queued batch. Setting batchTexture_ back to 0 lets the next textured quad
// choose a texture without another flush.
void UIPass::Flush() {
    if (vertices_.empty()) return;
    // The atlas may have grown while this batch's labels were laid out.
    if (batchTexture_ == atlasTexture_) UploadAtlas();
    // The shader samples uTex in every mode, so a batch of only solid quads still gets a texture
    // bound.
    glBindTexture(GL_TEXTURE_2D, batchTexture_ ? batchTexture_ : whiteTexture_);
    glBindBuffer(GL_ARRAY_BUFFER, quads_.vertexBuffer());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    stats_->drawCalls += 1;
    stats_->uiQuads += static_cast<int>(vertices_.size() / 6);
    vertices_.clear();
    batchTexture_ = 0;
}

void UIPass::AddImage(const Image& image, TextureCache& textures) {
    float alpha = image.color.a * CanvasGroup::EffectiveAlpha(image.gameObject());
    if (alpha <= 0.0f) return;
    Rect r = image.DrawRect();
    if (r.width <= 0 || r.height <= 0) return;
    RectTransform* rt = image.rectTransform();
    Rect full = rt ? rt->rect() : r;
    const float colour[4] = {image.color.r, image.color.g, image.color.b, alpha};
    Quad q{};
    q.x0 = r.x;
    q.y0 = r.y;
    q.x1 = r.x + r.width;
    q.y1 = r.y + r.height;
    // Rounded corners follow the whole rectangle, so a fill bar keeps its round left end.
    q.cx = full.x + full.width * 0.5f;
    q.cy = full.y + full.height * 0.5f;
    q.hw = full.width * 0.5f;
    q.hh = full.height * 0.5f;
    // A radius beyond half the shorter side would break the corner shape: 30 on a 100 × 40
    // rectangle becomes 20, which gives fully round ends.
    q.param = std::min({image.rounded, q.hw, q.hh});
    unsigned tex = 0;
    if (image.sprite) {
        tex = textures.Get(*image.sprite);
        q.mode = kPicture;
        // Pictures are stored top row first.
        q.u0 = 0;
        q.v0 = 1;
        // Crops the picture instead of squeezing it: a fraction of 0.4 shows its left 40 percent.
        q.u1 = image.VisibleFraction();
        q.v1 = 0;
    } else {
        q.mode = kSolid;
    }
    Emit(image.transform()->localToWorldMatrix(), q, colour, tex);
}

void UIPass::AddText(const Text& text) {
    if (text.text.empty()) return;
    float alpha = text.color.a * CanvasGroup::EffectiveAlpha(text.gameObject());
    if (alpha <= 0.0f) return;
    RectTransform* rt = text.rectTransform();
    Rect rect = rt ? rt->rect() : Rect{-100, -25, 200, 50};
    TextLayoutSettings st;
    st.font = text.font;
    st.fontSize = static_cast<float>(text.fontSize);
    st.alignment = text.alignment;
    st.lineSpacing = text.lineSpacing;
    st.wrap = text.wrap;
    GlyphAtlas& atlas = GlyphAtlas::Shared();
    // Remembered to notice a restart of the atlas during Build, which makes texture coordinates
    // already handed out stale.
    int generation = atlas.generation();
    TextLayout::Build(atlas, text.text, st, rect, glyphs_);
    if (atlas.generation() != generation) {
        // The atlas was full and started again while laying this label out:
        // its first glyphs point into the old picture. Labels already queued
        // this frame may show wrong glyphs for this one frame.
        TextLayout::Build(atlas, text.text, st, rect, glyphs_);
    }
    if (glyphs_.empty()) return;
    Matrix4x4 toWorld = text.transform()->localToWorldMatrix();
    // Queues every glyph of the label in one colour and mode; edge is the field value at which the
    // shape is cut.
    auto emitAll = [&](const Color& c, float a, Mode mode, float edge) {
        const float colour[4] = {c.r, c.g, c.b, a};
        for (const GlyphQuad& g : glyphs_) {
            Quad q{g.x0, g.y0, g.x1, g.y1, g.u0, g.v0, g.u1, g.v1, 0, 0, 0, 0, edge, mode};
            Emit(toWorld, q, colour, atlasTexture_);
        }
    };
    if (text.outline && text.outlineWidth > 0) {
        // Converts the width from font units to the atlas's base pixels. At font size 24, k is 24
        // / 48 = 0.5, so an outline of 2 is 4 base pixels and edge is 0.5 - 4 * 21.33 / 255, about
        // 0.165.
        float k = st.fontSize / GlyphAtlas::kBasePixelHeight;
        float basePixels = text.outlineWidth / std::max(k, 1e-3f);
        // The distance field falls by 128/padding (of 255) per base pixel.
        float edge = 0.5f - basePixels * (128.0f / GlyphAtlas::kPadding) / 255.0f;
        // All outlines go in before any fill, so no glyph's outline covers its neighbour. The
        // floor of 0.04 keeps the empty field around a glyph from being filled; it stops the
        // outline growing at about 5.5 base pixels.
        emitAll(text.outlineColor, text.outlineColor.a * CanvasGroup::EffectiveAlpha(text.gameObject()) * text.color.a,
                kTextOutline, std::max(edge, 0.04f));
    }
    emitAll(text.color, alpha, kTextFill, 0.5f);
}

// Depth first, parents before children and siblings in order. With the depth test off, this order
// alone decides what lies on top. An inactive object hides its whole subtree.
void UIPass::Visit(Transform* t, TextureCache& textures) {
    GameObject* obj = t->gameObject();
    if (!obj->activeInHierarchy()) return;
    for (const auto& c : obj->components()) {
        if (c->pendingDestroy()) continue;
        if (auto* image = dynamic_cast<Image*>(c.get())) {
            if (image->enabled()) AddImage(*image, textures);
        } else if (auto* text = dynamic_cast<Text*>(c.get())) {
            if (text->enabled()) AddText(*text);
        }
    }
    for (Transform* child : t->children()) Visit(child, textures);
}

void UIPass::DrawCanvas(Canvas& canvas, const Matrix4x4& viewProj, TextureCache& textures, RenderStats& stats) {
    // Flush counts through this pointer, so it must be set before anything is emitted.
    stats_ = &stats;
    program_->Use();
    glUniformMatrix4fv(program_->Uniform("uViewProj"), 1, GL_FALSE, viewProj.data());
    glUniform1i(program_->Uniform("uTex"), 0);
    // Selected before UploadAtlas and Flush bind textures, because uTex reads unit 0.
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(quads_.vao());
    UploadAtlas();
    Visit(canvas.transform(), textures);
    // Draws the last batch while this canvas's matrix and vertex array are still set.
    Flush();
    glBindVertexArray(0);
}

// Returns false, with the GL state untouched, when there is nothing to draw. Otherwise depth
// writes are on again and blending is off at the end, but depth test and face culling stay off for
// the caller to restore.
bool UIPass::Draw(const Camera* camera, TextureCache& textures, RenderStats& stats) {
    std::vector<Canvas*> canvases = CanvasesFor(camera);
    if (canvases.empty()) return false;
    whiteTexture_ = textures.white();
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha adds up separately so that coverage stays right: 0.5 over an opaque pixel gives 0.5 +
    // 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (Canvas* canvas : canvases) {
        Matrix4x4 viewProj;
        if (camera) {
            viewProj = camera->projectionMatrix() * camera->worldToCameraMatrix();
        } else {
            // Over the whole screen: the canvas rectangle fills the view.
            RectTransform* rt = canvas->GetComponent<RectTransform>();
            Rect r = rt ? rt->rect() : Rect{-360, -640, 720, 1280};
            // Vertices arrive in world space, so they are first taken back into the canvas's own
            // space, where the rectangle's edges map to -1 and 1.
            viewProj = Matrix4x4::Ortho(r.x, r.x + r.width, r.y, r.y + r.height, -1000, 1000) *
                       canvas->transform()->worldToLocalMatrix();
        }
        DrawCanvas(*canvas, viewProj, textures, stats);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    return true;
}

}  // namespace orvo
