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
uniform vec2 uTexel;
in vec2 vUV;
out vec4 fragColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    vec4 centre = texture(uFrame, vUV);
    float lM = Luma(centre.rgb);
    float lNW = Luma(texture(uFrame, vUV + vec2(-1.0, -1.0) * uTexel).rgb);
    float lNE = Luma(texture(uFrame, vUV + vec2(1.0, -1.0) * uTexel).rgb);
    float lSW = Luma(texture(uFrame, vUV + vec2(-1.0, 1.0) * uTexel).rgb);
    float lSE = Luma(texture(uFrame, vUV + vec2(1.0, 1.0) * uTexel).rgb);
    float lMin = min(lM, min(min(lNW, lNE), min(lSW, lSE)));
    float lMax = max(lM, max(max(lNW, lNE), max(lSW, lSE)));
    // Contrast below this is texture or shading, not an edge: left sharp
    // (the ball's panels, the shirts' stripes).
    if (lMax - lMin < max(0.0833, lMax * 0.166)) {
        fragColor = centre;
        return;
    }
    vec2 dir = vec2(-((lNW + lNE) - (lSW + lSE)), (lNW + lSW) - (lNE + lSE));
    float reduce = max((lNW + lNE + lSW + lSE) * 0.03125, 1.0 / 128.0);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * uTexel;
    vec3 a = 0.5 * (texture(uFrame, vUV + dir * (1.0 / 3.0 - 0.5)).rgb +
                    texture(uFrame, vUV + dir * (2.0 / 3.0 - 0.5)).rgb);
    vec3 b = a * 0.5 + 0.25 * (texture(uFrame, vUV - dir * 0.5).rgb + texture(uFrame, vUV + dir * 0.5).rgb);
    float lB = Luma(b);
    fragColor = vec4((lB < lMin || lB > lMax) ? a : b, centre.a);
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
    glGenVertexArrays(1, &vao_);
    return true;
}

void EdgeFilterPass::Draw(unsigned frame, int width, int height) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    program_->Use();
    glUniform1i(program_->Uniform("uFrame"), 0);
    glUniform2f(program_->Uniform("uTexel"), 1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, frame);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // The texture is drawn into again next frame: no pass may sample it then.
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace orvo
