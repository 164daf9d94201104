/*
 * Smooths jagged edges by redrawing a frame texture with one triangle, blending pixels along the
 * edge direction found from the brightness of their diagonal neighbours. Low-contrast pixels pass
 * through unchanged in colour. In by-mesh mode so do pixels whose four neighbours share their
 * alpha, and those where the pixel or a neighbour has alpha 0. Init must succeed before Draw,
 * which writes to whichever framebuffer is bound; that must not be the one holding the source
 * texture.
 */
#include "platform/EdgeFilterPass.h"

#include <epoxy/gl.h>

#include "platform/ShaderProgram.h"

namespace orvo {

namespace {

// One triangle over the whole view, from the vertex index alone.
const char* kVertex = R"(
out vec2 vUV;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUV = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The four diagonal neighbours give the edge's direction; two taps along
// it (and two more further out, kept when they stay within the
// neighbourhood's range) give the blend. Flat areas keep their pixel.
const char* kFragment = R"(
uniform sampler2D uFrame;
uniform int uByMesh;
uniform vec2 uTexel;
in vec2 vUV;
out vec4 fragColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    // The pixel and its diagonal neighbours are fetched whole (no
    // filtering: they lie on pixel centres), clamped to the frame.
    ivec2 p = ivec2(gl_FragCoord.xy);
    ivec2 last = textureSize(uFrame, 0) - 1;
    vec4 centre = texelFetch(uFrame, p, 0);
    vec4 nw = texelFetch(uFrame, clamp(p + ivec2(-1, -1), ivec2(0), last), 0);
    vec4 ne = texelFetch(uFrame, clamp(p + ivec2(1, -1), ivec2(0), last), 0);
    vec4 sw = texelFetch(uFrame, clamp(p + ivec2(-1, 1), ivec2(0), last), 0);
    vec4 se = texelFetch(uFrame, clamp(p + ivec2(1, 1), ivec2(0), last), 0);
    if (uByMesh == 1) {
        // Alpha names the mesh each pixel shows: within one mesh the detail
        // (a ball's panels, a shirt's stripes, the pitch's bands) is
        // already smooth and stays sharp; the net's cords (0) stay as drawn.
        vec4 ids = vec4(nw.a, ne.a, sw.a, se.a);
        if (all(equal(ids, vec4(centre.a))) || centre.a == 0.0 || any(equal(ids, vec4(0.0)))) {
            fragColor = vec4(centre.rgb, 1.0);
            return;
        }
    }
    float lM = Luma(centre.rgb);
    float lNW = Luma(nw.rgb);
    float lNE = Luma(ne.rgb);
    float lSW = Luma(sw.rgb);
    float lSE = Luma(se.rgb);
    float lMin = min(lM, min(min(lNW, lNE), min(lSW, lSE)));
    float lMax = max(lM, max(max(lNW, lNE), max(lSW, lSE)));
    // Contrast below this is texture or shading, not an edge: left sharp
    // (the ball's panels, the shirts' stripes).
    if (lMax - lMin < max(0.0833, lMax * 0.166)) {
        fragColor = vec4(centre.rgb, uByMesh == 1 ? 1.0 : centre.a);
        return;
    }
    vec2 dir = vec2(-((lNW + lNE) - (lSW + lSE)), (lNW + lSW) - (lNE + lSE));
    float reduce = max((lNW + lNE + lSW + lSE) * 0.03125, 1.0 / 128.0);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-2.0), vec2(2.0)) * uTexel;
    vec3 a = 0.5 * (texture(uFrame, vUV + dir * (1.0 / 3.0 - 0.5)).rgb +
                    texture(uFrame, vUV + dir * (2.0 / 3.0 - 0.5)).rgb);
    vec3 b = a * 0.5 + 0.25 * (texture(uFrame, vUV - dir * 0.5).rgb + texture(uFrame, vUV + dir * 0.5).rgb);
    float lB = Luma(b);
    fragColor = vec4((lB < lMin || lB > lMax) ? a : b, uByMesh == 1 ? 1.0 : centre.a);
}
)";

}  // namespace

EdgeFilterPass::EdgeFilterPass() = default;

EdgeFilterPass::~EdgeFilterPass() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool EdgeFilterPass::Init(std::string& error) {
    program_ = std::make_unique<ShaderProgram>();
    if (!program_->Build("edge filter", kVertex, kFragment, error)) return false;
    // No attributes are set up, since the shader works from the vertex index, but a core profile
    // still needs a vertex array bound to draw.
    glGenVertexArrays(1, &vao_);
    return true;
}

// The shader uses the fragment's window position as a texel index, so the viewport should start at
// 0,0 and match the frame's size, with width and height the same nonzero values. With byMesh the
// output alpha is 1, because the source alpha held mesh ids; otherwise the pixel's own alpha is
// kept.
void EdgeFilterPass::Draw(unsigned frame, int width, int height, bool byMesh) {
    glDisable(GL_DEPTH_TEST);
    // The output replaces the target; with blending on, a kept alpha below 1 could mix in what was
    // there before.
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    program_->Use();
    // The sampler takes a texture unit's index, not a texture name: 0 matches GL_TEXTURE0 below.
    glUniform1i(program_->Uniform("uFrame"), 0);
    glUniform1i(program_->Uniform("uByMesh"), byMesh ? 1 : 0);
    // One texel in texture coordinates, 0.00125 for a width of 800. The shader limits its
    // direction to 2 texels per axis and taps at most half of it away, so it reaches one texel
    // each way.
    glUniform2f(program_->Uniform("uTexel"), 1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, frame);
    glBindVertexArray(vao_);
    // Indices 0, 1 and 2 give the clip corners (-1,-1), (3,-1) and (-1,3), which cover the view
    // without a diagonal seam.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // The texture is drawn into again next frame: no pass may sample it then.
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace orvo
