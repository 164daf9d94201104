/*
 * Draws the scene's mesh renderers in instanced batches, with a shadow map for one light.
 * BeginFrame must come first in a frame: Collect turns the visible renderers into items_, and
 * RenderShadowMap draws the casters from the light or keeps the last map. Draw then runs for a
 * camera and uses those items, the light values and the map. Both passes go through BuildBatches,
 * which refills scratch_ and batches_, then UploadInstances and DrawBatches, so each pass has to
 * finish with them before the next one starts.
 */
#include "platform/MeshPass.h"

#include <algorithm>
#include <cstring>
#include <cmath>

#include <epoxy/gl.h>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Light.h"
#include "platform/Log.h"
#include "platform/Mathf.h"
#include "platform/MeshGeometry.h"
#include "platform/MeshRenderer.h"
#include "platform/ShaderProgram.h"
#include "platform/Sprite.h"
#include "platform/TextureCache.h"
#include "platform/VertexArray.h"

namespace orvo {

// The GL side of one shape, shared by all renderers that use it. The two vertex flags are found
// once at upload, so that Collect can choose shader features without looking at the geometry
// again.
struct MeshPass::GpuMesh {
    int id = 0;
    VertexArray array;
    GLsizei indexCount = 0;
    bool doubleSided = false;
    bool hasNet = false;  // some of its triangles are net cords
    bool hasBars = false;  // some of its vertices lie on a bar's side (a goal's posts)
};

namespace {

// Shared by both programs: the cords of the goal net, box-filtered against
// the pixel footprint and dithered, so that the net thins out smoothly
// with distance instead of shimmering.
const char* kNetSource = R"(
float cordCoverage(float d, float w, float hw) {
    if (w >= 0.5) return min(1.0, 2.0 * hw / max(w, 1e-4) * 0.5 + hw * 2.0);
    return clamp(min(d + 0.5 * w, hw) - max(d - 0.5 * w, -hw), 0.0, w) / max(w, 1e-5);
}
float netCoverage(vec2 uvMetres, vec2 footprint) {
    vec2 cell = uvMetres / 0.14;
    vec2 d = abs(fract(cell) - 0.5);
    d = 0.5 - d;
    vec2 w = footprint / 0.14;
    float cx = cordCoverage(d.x, w.x, 0.04);
    float cy = cordCoverage(d.y, w.y, 0.04);
    return 1.0 - (1.0 - cx) * (1.0 - cy);
}
float ditherThreshold(vec2 fragCoord) {
    const float m[16] = float[16](0.0, 8.0, 2.0, 10.0, 12.0, 4.0, 14.0, 6.0, 3.0, 11.0, 1.0, 9.0, 15.0, 7.0, 13.0, 5.0);
    ivec2 i = ivec2(mod(fragCoord, 4.0));
    return (m[i.x + i.y * 4] + 0.5) / 16.0;
}
)";

// Takes the mesh in locations 0 to 3 and 14 and one instance in 4 to 13, which must agree with
// Upload and BindInstances. With THIN, a bar 0.2 pixels wide has halfWidth 0.1 and target 1, so it
// grows tenfold, while vThin carries the true half width for the coverage. With EDGE_ID, names run
// from 1 to 254 and never take 0: base 250 and instance 5 give 2.
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in float aNet;
layout(location = 4) in vec4 iM0;
layout(location = 5) in vec4 iM1;
layout(location = 6) in vec4 iM2;
layout(location = 7) in vec4 iM3;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iEmission;
layout(location = 10) in vec4 iPatternColor;
layout(location = 11) in vec4 iParams;
layout(location = 12) in vec4 iParams2;
layout(location = 13) in vec4 iRim;
layout(location = 14) in vec4 aBar;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uNormalOffset;
#if EDGE_ID
uniform float uIdBase;
flat out float vEdgeId;
#endif
#if THIN
uniform vec2 uViewport;
out vec2 vThin;
out float vThinW;
#endif
out vec3 vWorld;
out vec3 vNormal;
out vec3 vPattern;
out vec2 vUV;
out float vNet;
out vec3 vShadow;
flat out vec4 vColor;
flat out vec4 vEmission;
flat out vec4 vPatternColor;
flat out vec4 vParams;
flat out vec4 vParams2;
flat out vec4 vRim;
void main() {
    mat4 model = mat4(iM0, iM1, iM2, iM3);
    mat3 m3 = mat3(model);
    vec3 pos = aPos;
#if THIN
    // A line on the pitch or a goal's post far away is thinner than a pixel
    // and would fall between pixel centres. It is widened to at least a
    // pixel on screen, plus half a pixel each side, and each pixel takes
    // the share of it that the line truly covers (as wires are drawn). A
    // line widens across its flat side, on the ground it lies on (widened
    // on screen alone, its half nearer the eye would sink behind that
    // ground); a post grows round its axis. All measured in pixels, level
    // with this vertex along the axis.
    vThin = vec2(0.0, 1e3);  // whole: a part that is never widened (the net)
    vThinW = 1.0;
    if (aBar.w >= 0.0) {
        vec2 halfPx = 0.5 * uViewport;
        vec3 axisDir, axisPoint, e1, e2;
        int wide = 0;
        if (aBar.w > 0.0) {
            axisDir = aBar.xyz;
            axisPoint = aPos - aNormal * aBar.w;
            e1 = aNormal * aBar.w;
            e2 = cross(axisDir, aNormal) * aBar.w;
        } else {
            // A box: the long axis is the line's, the wider of the others its flat side.
            vec3 len = vec3(length(m3[0]), length(m3[1]), length(m3[2]));
            int ax = len.x >= len.y && len.x >= len.z ? 0 : (len.y >= len.z ? 1 : 2);
            int u = ax == 0 ? 1 : 0;
            int v = ax == 2 ? 1 : 2;
            wide = len[u] >= len[v] ? u : v;
            axisDir = vec3(0.0);
            axisDir[ax] = 1.0;
            axisPoint = vec3(0.0);
            axisPoint[ax] = aPos[ax];
            e1 = vec3(0.0);
            e1[wide] = 0.5;
            e2 = vec3(0.0);
            e2[u + v - wide] = 0.5;
        }
        vec4 c = uViewProj * (model * vec4(axisPoint, 1.0));
        // How a direction at c moves on screen, in pixels (times c.w squared).
        vec4 dAlong = uViewProj * vec4(m3 * axisDir, 0.0);
        vec4 d1 = uViewProj * vec4(m3 * e1, 0.0);
        vec4 d2 = uViewProj * vec4(m3 * e2, 0.0);
        vec2 along = (dAlong.xy * c.w - c.xy * dAlong.w) * halfPx;
        vec2 dir = dot(along, along) > 1e-12 ? normalize(along) : vec2(1.0, 0.0);
        vec2 across = vec2(-dir.y, dir.x);
        float invW2 = 1.0 / (c.w * c.w);
        float p1 = abs(dot(across, (d1.xy * c.w - c.xy * d1.w) * halfPx)) * invW2;
        float p2 = abs(dot(across, (d2.xy * c.w - c.xy * d2.w) * halfPx)) * invW2;
        // A box's outline spans both half-sides; a round bar's, the length of their sum.
        float halfWidth = max(aBar.w > 0.0 ? length(vec2(p1, p2)) : p1 + p2, 1e-3);
        float target = max(halfWidth, 0.5) + 0.5;
        if (aBar.w > 0.0) {
            pos = axisPoint + (aPos - axisPoint) * (target / halfWidth);
        } else {
            pos[wide] *= clamp((target - p2) / max(p1, 1e-4), 1.0, 64.0);
        }
        vec4 p = uViewProj * (model * vec4(pos, 1.0));
        float off = dot((p.xy / p.w - c.xy / c.w) * halfPx, across);
        // Both in screen space: interpolated as x * w over w.
        vThin = vec2(off, halfWidth) * p.w;
        vThinW = p.w;
    }
#endif
    vec4 world = model * vec4(pos, 1.0);
    // The cofactors (three cross products) are the inverse transpose times
    // the determinant: normals need only its direction, and its sign keeps
    // mirrored meshes facing out. A full inverse for every vertex was the
    // dearest part of this shader.
    vec3 c0 = cross(m3[1], m3[2]);
    float det = dot(m3[0], c0);
    vNormal = abs(det) > 1e-9 ? mat3(c0, cross(m3[2], m3[0]), cross(m3[0], m3[1])) * (aNormal * sign(det)) : m3 * aNormal;
    vWorld = world.xyz;
    // Patterns lie on the mesh or in the world: the choice is made here
    // once a vertex, so each pixel interpolates one point, not both.
    vPattern = iParams2.z > 0.5 ? world.xyz : aPos;
    vUV = aUV;
    vNet = aNet;
#if SHADOWED
    // The light's projection is orthographic (w stays 1): the point on the
    // shadow map is ready here, with no division left for each pixel.
    vec3 n = normalize(vNormal + vec3(0.0, 1e-6, 0.0));
    vShadow = (uLightViewProj * vec4(world.xyz + n * uNormalOffset, 1.0)).xyz * 0.5 + 0.5;
#else
    vShadow = vec3(0.0);
#endif
    vColor = iColor;
    vEmission = iEmission;
    vPatternColor = iPatternColor;
    vParams = iParams;
    vParams2 = iParams2;
    vRim = iRim;
#if EDGE_ID
    vEdgeId = mod(uIdBase + float(gl_InstanceID), 254.0) + 1.0;
#endif
    gl_Position = uViewProj * world;
}
)";

// Builds the colour in order: base, texture, pattern, light, emission, rim. Kinds 1 to 4 are
// stripes, a football, checks and spots. In the rim, a width of 0.2 puts the inner edge at 0.8; a
// facing of 0.6 gives outward 0.8 and so half the rim colour. With THIN, the middle of a line of
// half width 0.1 gets coverage 0.2, its full width in pixels. Alpha means a mesh name with EDGE_ID
// and opacity without it.
const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vPattern;
in vec2 vUV;
in float vNet;
in vec3 vShadow;
flat in vec4 vColor;
flat in vec4 vEmission;
flat in vec4 vPatternColor;
flat in vec4 vParams;
flat in vec4 vParams2;
flat in vec4 vRim;
#if EDGE_ID
flat in float vEdgeId;
#endif
#if THIN
in vec2 vThin;
in float vThinW;
#endif
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uShadowStrength;
uniform sampler2DShadow uShadowMap;
uniform sampler2D uTex;
uniform vec3 uCameraPos;
out vec4 fragColor;

const vec3 kVertices[12] = vec3[12](
    vec3(0.0, 0.5257, 0.8507), vec3(0.0, -0.5257, 0.8507), vec3(0.0, 0.5257, -0.8507), vec3(0.0, -0.5257, -0.8507),
    vec3(0.5257, 0.8507, 0.0), vec3(-0.5257, 0.8507, 0.0), vec3(0.5257, -0.8507, 0.0), vec3(-0.5257, -0.8507, 0.0),
    vec3(0.8507, 0.0, 0.5257), vec3(-0.8507, 0.0, 0.5257), vec3(0.8507, 0.0, -0.5257), vec3(-0.8507, 0.0, -0.5257));
// The centres of the icosahedron's faces (where a football's hexagons sit).
const vec3 kFaces[20] = vec3[20](
    vec3(0.5774, 0.5774, 0.5774), vec3(0.5774, 0.5774, -0.5774), vec3(0.5774, -0.5774, 0.5774),
    vec3(0.5774, -0.5774, -0.5774), vec3(-0.5774, 0.5774, 0.5774), vec3(-0.5774, 0.5774, -0.5774),
    vec3(-0.5774, -0.5774, 0.5774), vec3(-0.5774, -0.5774, -0.5774),
    vec3(0.3568, 0.0, 0.9342), vec3(-0.3568, 0.0, 0.9342), vec3(0.3568, 0.0, -0.9342), vec3(-0.3568, 0.0, -0.9342),
    vec3(0.0, 0.9342, 0.3568), vec3(0.0, 0.9342, -0.3568), vec3(0.0, -0.9342, 0.3568), vec3(0.0, -0.9342, -0.3568),
    vec3(0.9342, 0.3568, 0.0), vec3(0.9342, -0.3568, 0.0), vec3(-0.9342, 0.3568, 0.0), vec3(-0.9342, -0.3568, 0.0));

float band(float s) {
    float t = abs(fract(s) - 0.5) * 2.0;
    float w = max(fwidth(s) * 2.0, 1e-4);
    return smoothstep(0.5 - w, 0.5 + w, t);
}

#if PATTERN_KIND != 0
float patternAmount(int kind, int space, float scale) {
    vec3 p = vPattern;
    vec3 d = normalize(p + vec3(1e-6));
#if PATTERN_KIND == 1
    {
        float a = space == 1 ? p.z : p.y;
        return band(a * scale);
    }
#elif PATTERN_KIND == 3
    {
        vec2 c;
        if (space == 1) c = p.xz * scale;
        else if (space == 2) c = p.xy * scale;
        else c = vec2(atan(d.z, d.x) / 6.2831853 * scale * 2.0, asin(clamp(d.y, -1.0, 1.0)) / 3.14159265 * scale);
        float bx = band(c.x), by = band(c.y);
        return bx * (1.0 - by) + by * (1.0 - bx);
    }
#else
    float bestV = -1.0;
    for (int i = 0; i < 12; ++i) bestV = max(bestV, dot(d, kVertices[i]));
    float bestF = -1.0, secondF = -1.0;
    for (int i = 0; i < 20; ++i) {
        float f = dot(d, kFaces[i]);
        secondF = max(secondF, min(f, bestF));
        bestF = max(bestF, f);
    }
    if (kind == 2) {
        // A football: pentagons round the 12 vertices (cut where the
        // truncated icosahedron cuts them), seams between the hexagons.
        float e = bestV - bestF - 0.026;
        float w = max(fwidth(e), 1e-4);
        float pentagon = smoothstep(-w, w, e);
        float s = bestF - secondF;
        float ws = max(fwidth(s), 1e-4);
        float seam = (1.0 - smoothstep(0.0, ws * 1.5, s)) * (1.0 - pentagon);
        return max(pentagon, seam * 0.45);
    }
    if (kind == 4) {
        float e = bestF - 0.975;
        float w = max(fwidth(e), 1e-4);
        return smoothstep(-w, w, e);
    }
    return 0.0;
#endif
}
#endif

float shadowVisibility() {
    // One lookup, filtered by the sampler over the 2 × 2 nearest texels:
    // four spread lookups looked the same at the map's size and cost a
    // software rasterizer a fifth of the frame. Beside the map the lookup
    // clamps to its border, which no caster is drawn on, so it sees
    // nothing there; beyond its far end nothing is shadowed either.
    return max(texture(uShadowMap, vShadow), step(1.0, vShadow.z));
}

// The features a batch uses are compiled in (PATTERN_KIND, NET, TEXTURED,
// LIT, SHADOWED, SPECULAR, RIM): a software rasterizer runs both sides of
// every branch for each block of pixels, so code that a mesh does not use
// would cost it as much as code it does.
void main() {
#if NET
    // vNet is constant over each triangle, so the derivatives stay well defined.
    if (vNet > 0.5 && netCoverage(vUV, fwidth(vUV)) < ditherThreshold(gl_FragCoord.xy)) discard;
#endif
    vec4 base = vColor;
#if TEXTURED
    base *= texture(uTex, vec2(vUV.x, 1.0 - vUV.y));
#endif
#if PATTERN_KIND != 0
    float pattern = patternAmount(PATTERN_KIND, int(vParams2.x + 0.5), vParams.y);
    base.rgb = mix(base.rgb, vPatternColor.rgb, pattern * vPatternColor.a);
#endif
    vec3 colour = base.rgb;
#if LIT
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float ndl = max(dot(n, uToLight), 0.0);
#if SHADOWED
    // Where the light does not reach, ndl is 0 and the shadow counts for nothing.
    float visible = mix(1.0, shadowVisibility(), uShadowStrength);
#else
    float visible = 1.0;
#endif
    vec3 ambient = uAmbient * (0.8 + 0.2 * n.y);
    colour = base.rgb * (ambient + uLightColor * ndl * visible);
#if SPECULAR
    float smoothness = vParams2.y;
    if (ndl > 0.0) {
        vec3 h = normalize(uToLight + normalize(uCameraPos - vWorld));
        float specular = pow(max(dot(n, h), 0.0), mix(8.0, 128.0, smoothness)) * smoothness * 0.6;
        colour += uLightColor * specular * visible;
    }
#endif
#endif
    colour += vEmission.rgb * vEmission.a;
#if RIM
    {
        // The rim follows the silhouette: how far out from the middle of
        // the outline this point lies, as a share of the radius (exact for
        // a sphere), so the ring keeps its share of the ball at any size.
        vec3 rn = normalize(vNormal);
        if (!gl_FrontFacing) rn = -rn;
        float facing = clamp(dot(rn, normalize(uCameraPos - vWorld)), 0.0, 1.0);
        float outward = sqrt(1.0 - facing * facing);
        float inner = 1.0 - vParams2.w;
        float w = max(fwidth(outward), 1e-3);
        colour = mix(colour, vRim.rgb, smoothstep(inner - w, inner + w, outward) * vRim.a);
    }
#endif
#if EDGE_ID
    // Alpha names the mesh for the edge filter, which smooths only where
    // meshes meet; 0 (the net's cords) asks it to leave the pixels alone.
    float id = vEdgeId;
#if NET
    if (vNet > 0.5) id = 0.0;
#endif
    fragColor = vec4(colour, id / 255.0);
#else
    float alpha = base.a;
#if THIN
    // The share of this pixel (a box one pixel wide) that the line's
    // width covers: whole inside a wide line, at most its width in a thin one.
    vec2 t = vThin / vThinW;
    alpha *= clamp(min(t.x + 0.5, t.y) - max(t.x - 0.5, -t.y), 0.0, 1.0);
#endif
    fragColor = vec4(colour, alpha);
#endif
}
)";

// The same instance layout as the lit shader, so both passes use one vertex array per mesh; the
// colour attributes are simply not read here.
const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUV;
layout(location = 3) in float aNet;
layout(location = 4) in vec4 iM0;
layout(location = 5) in vec4 iM1;
layout(location = 6) in vec4 iM2;
layout(location = 7) in vec4 iM3;
uniform mat4 uLightViewProj;
out vec2 vUV;
out float vNet;
void main() {
    vUV = aUV;
    vNet = aNet;
    gl_Position = uLightViewProj * (mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0));
}
)";

// Depth is written by the rasterizer itself, so the body is empty unless net cords have to be cut
// out, by the same dither test as in the lit shader.
const char* kDepthFragment = R"(
in vec2 vUV;
in float vNet;
void main() {
#if NET
    if (vNet > 0.5 && netCoverage(vUV, fwidth(vUV)) < ditherThreshold(gl_FragCoord.xy)) discard;
#endif
}
)";

void Copy(float* out, const Color& c) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

// Thousandths serve as cache keys: 1.8 and 1.8001 both give 1800 and so share one mesh.
int Quantize(float v) { return static_cast<int>(std::lround(v * 1000.0f)); }

// A box (of unit size before `model`) far longer than it is wide, and
// narrow: a line painted on the pitch.
bool IsLine(const Matrix4x4& model) {
    // The first three columns are the box's scaled edges, so their lengths are its true sizes.
    // Sorted, 0.02, 0.1 and 10 make a line, since 10 is at least 0.8 and 0.1 at most 0.5; with a
    // middle size of 1 the box is too broad.
    float len[3] = {Vector3(model.m[0], model.m[1], model.m[2]).magnitude(),
                    Vector3(model.m[4], model.m[5], model.m[6]).magnitude(),
                    Vector3(model.m[8], model.m[9], model.m[10]).magnitude()};
    std::sort(len, len + 3);
    return len[2] >= 8.0f * len[1] && len[1] <= 0.5f;
}

// The level of detail for a bounding radius of `pixels` on screen.
int LodForPixels(float pixels) { return pixels > 48.0f ? 0 : pixels > 14.0f ? 1 : pixels > 7.0f ? 2 : 3; }

// A GL view matrix (looking down -z) from an orthonormal basis.
Matrix4x4 ViewFromBasis(const Vector3& eye, const Vector3& side, const Vector3& up, const Vector3& forward) {
    // The last column moves the eye to the origin. The forward row is negated because GL looks
    // along -z, so a point in front of the eye gets a negative z.
    Matrix4x4 m = Matrix4x4::identity();
    m.SetRow(0, {side.x, side.y, side.z, -Vector3::Dot(side, eye)});
    m.SetRow(1, {up.x, up.y, up.z, -Vector3::Dot(up, eye)});
    m.SetRow(2, {-forward.x, -forward.y, -forward.z, Vector3::Dot(forward, eye)});
    m.SetRow(3, {0, 0, 0, 1});
    return m;
}

}  // namespace

MeshPass::MeshPass() = default;

// The GL context must still be current. Handles that are still 0 because Init did not get that far
// are skipped.
MeshPass::~MeshPass() {
    meshes_.clear();
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
}

// The low bits hold the pattern number as it is, the others are switches. Each name is defined
// even when off, as the shaders test the values with #if, and both the vertex and fragment source
// get the same text.
std::string MeshPass::VariantDefines(uint32_t variant) {
    std::string d = "#define PATTERN_KIND " + std::to_string(variant & kVariantPattern) + "\n";
    d += "#define NET " + std::string(variant & kVariantNet ? "1" : "0") + "\n";
    d += "#define TEXTURED " + std::string(variant & kVariantTextured ? "1" : "0") + "\n";
    d += "#define LIT " + std::string(variant & kVariantLit ? "1" : "0") + "\n";
    d += "#define SHADOWED " + std::string(variant & kVariantShadowed ? "1" : "0") + "\n";
    d += "#define SPECULAR " + std::string(variant & kVariantSpecular ? "1" : "0") + "\n";
    d += "#define RIM " + std::string(variant & kVariantRim ? "1" : "0") + "\n";
    d += "#define EDGE_ID " + std::string(variant & kVariantEdgeId ? "1" : "0") + "\n";
    d += "#define THIN " + std::string(variant & kVariantThin ? "1" : "0") + "\n";
    return d;
}

ShaderProgram* MeshPass::Program(uint32_t variant, bool depth, std::string& error) {
    // Two caches, because the same variant number stands for different programs in the shadow pass
    // and the lit pass.
    auto& programs = depth ? depthPrograms_ : litPrograms_;
    auto it = programs.find(variant);
    // A stored null is returned here as well, which is how a failed build is remembered.
    if (it != programs.end()) return it->second.get();
    auto program = std::make_unique<ShaderProgram>();
    const std::string defines = VariantDefines(variant);
    std::string name = depth ? "shadow depth" : "lit mesh";
    // The net caster and the program with every feature keep the plain name; others carry their
    // variant number, so an error shows which one failed.
    if (variant != (depth ? kVariantNet : kVariantAll)) name += " " + std::to_string(variant);
    const bool built = depth ? program->Build(name, defines + kDepthVertex, defines + kNetSource + kDepthFragment, error)
                             : program->Build(name, defines + kLitVertex, defines + kNetSource + kLitFragment, error);
    // A program that does not build stays null: the batches that need it
    // are left out rather than built again every frame.
    ShaderProgram* raw = built ? program.get() : nullptr;
    programs[variant] = built ? std::move(program) : nullptr;
    return raw;
}

bool MeshPass::Init(std::string& error) {
    // Every feature at once and both shadow casters: what does not build
    // shows at once, not when a level first uses it.
    if (!Program(kVariantAll, false, error) || !Program(0, true, error) || !Program(kVariantNet, true, error))
        return false;
    glGenBuffers(1, &instanceBuffer_);

    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowMapSize_, shadowMapSize_, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // Linear filtering together with the compare mode below makes one lookup blend the results of
    // four depth tests.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The fragment shader reads the map through a sampler2DShadow, which needs comparison switched
    // on; LEQUAL makes a point lit if it is no farther from the light than the stored depth.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    GLenum none = GL_NONE;
    // There is no colour attachment, so drawing and reading of colour are turned off for this
    // framebuffer.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "shadow map framebuffer incomplete (status " + std::to_string(status) + ")";
        return false;
    }
    return true;
}

// A bar's axis and radius go to the shader as one vec4.
static_assert(offsetof(MeshVertex, barRadius) == offsetof(MeshVertex, barAxis) + 3 * sizeof(float));

// Copies the geometry into new GL buffers and stores the mesh under its key; the returned pointer
// is owned by meshes_. Init must have made the instance buffer before.
MeshPass::GpuMesh* MeshPass::Upload(const MeshKey& key, const MeshGeometry& g) {
    auto mesh = std::make_unique<GpuMesh>();
    // The id goes into the sort key of BuildBatches, where it keeps the instances of one mesh
    // together.
    mesh->id = nextMeshId_++;
    mesh->indexCount = static_cast<GLsizei>(g.indices.size());
    mesh->doubleSided = g.doubleSided;
    mesh->hasNet = std::any_of(g.vertices.begin(), g.vertices.end(), [](const MeshVertex& v) { return v.net > 0.5f; });
    mesh->hasBars =
        std::any_of(g.vertices.begin(), g.vertices.end(), [](const MeshVertex& v) { return v.barRadius > 0.0f; });
    mesh->array.Create(sizeof(MeshVertex),
                       {{0, 3, offsetof(MeshVertex, position)},
                        {1, 3, offsetof(MeshVertex, normal)},
                        {2, 2, offsetof(MeshVertex, uv)},
                        {3, 1, offsetof(MeshVertex, net)},
                        {14, 4, offsetof(MeshVertex, barAxis)}},
                       true);
    // Both uploads rely on Create leaving the new vertex array and its buffers bound.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.vertices.size() * sizeof(MeshVertex)), g.vertices.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.indices.size() * sizeof(uint32_t)), g.indices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // A divisor of 1 moves these attributes on once per instance instead of once per vertex. Their
    // pointers are set later by BindInstances, since they depend on where a batch starts.
    for (GLuint loc = 4; loc <= 13; ++loc) {
        glEnableVertexAttribArray(loc);
        glVertexAttribDivisor(loc, 1);
    }
    // Unbound so that later buffer calls cannot change this mesh's index buffer.
    glBindVertexArray(0);
    GpuMesh* raw = mesh.get();
    meshes_[key] = std::move(mesh);
    return raw;
}

MeshPass::GpuMesh* MeshPass::Cached(const MeshKey& key) {
    auto it = meshes_.find(key);
    return it == meshes_.end() ? nullptr : it->second.get();
}

// Finds or uploads the mesh for each level of detail and tells how to scale it, which plane its
// patterns use and how large its bounding sphere is before the world scale. Shapes of unit size
// get their measures through meshScale and share one mesh; capsules and goals have theirs built
// into the vertices, so each size needs a mesh of its own.
void MeshPass::MeshFor(const MeshRenderer& r, GpuMesh* lods[kLods], Matrix4x4& meshScale, int& space, float& unitRadius) {
    enum Kind { kBox, kSphere, kCylinder, kCapsule, kPlane, kQuad, kGoal, kBoxSides };
    // Tessellations per level of detail: what a ball needs close up, then
    // what is enough a few dozen pixels across.
    static constexpr int kSphereSegments[kLods][2] = {{28, 16}, {16, 10}, {10, 6}, {10, 6}};
    static constexpr int kCapsuleSegments[kLods][2] = {{18, 6}, {12, 4}, {8, 2}, {6, 2}};
    static constexpr int kCylinderSegments[kLods] = {24, 16, 10, 8};
    const std::string& m = r.mesh;
    space = 0;
    meshScale = Matrix4x4::identity();
    unitRadius = 0.8660254f;  // half the diagonal of the unit cube
    int kind = kBox;
    int a = 0, b = 0, c = 0;
    if (m == "sphere") {
        kind = kSphere;
        // Only size.x counts, so the mesh stays a true sphere before the object's own scale.
        meshScale = Matrix4x4::Scale({r.size.x, r.size.x, r.size.x});
        unitRadius = 0.5f;
    } else if (m == "cylinder") {
        kind = kCylinder;
        meshScale = Matrix4x4::Scale({r.radius * 2, r.height, r.radius * 2});
        // The farthest point is on a cap's rim, 0.5 out and 0.5 up: the root of 0.5 is 0.7071.
        unitRadius = 0.7071068f;
    } else if (m == "capsule") {
        kind = kCapsule;
        // Measures are part of the key because they are built into the mesh.
        a = Quantize(r.radius);
        b = Quantize(r.height);
        unitRadius = std::max(r.radius, r.height * 0.5f);
    } else if (m == "plane") {
        kind = kPlane;
        meshScale = Matrix4x4::Scale({r.size.x, 1, r.size.z});
        // The number is read by patternAmount in the fragment shader: 1 lays patterns out in x and
        // z, 2 in x and y, and 0 uses height or the direction from the centre.
        space = 1;
        unitRadius = 0.7071068f;
    } else if (m == "quad") {
        kind = kQuad;
        meshScale = Matrix4x4::Scale({r.size.x, r.size.y, 1});
        space = 2;
        unitRadius = 0.7071068f;
    } else if (m == "goal") {
        kind = kGoal;
        a = Quantize(r.size.x);
        b = Quantize(r.size.y);
        c = Quantize(r.size.z);
        // The goal stands on its origin (posts at the front, the net behind).
        unitRadius = r.size.magnitude();
    } else {
        // Any name not known above ends here and is drawn as a full box.
        if (m == "boxSides") kind = kBoxSides;
        meshScale = Matrix4x4::Scale(r.size);
    }
    bool curved = kind == kSphere || kind == kCapsule || kind == kCylinder;
    for (int lod = 0; lod < kLods; ++lod) {
        // Flat shapes gain nothing from fewer triangles, so their levels all point to the first
        // mesh.
        if (!curved && lod > 0) {
            lods[lod] = lods[0];
            continue;
        }
        // Curved meshes are cached by their tessellation, so levels of
        // detail as fine as one another share a mesh (one batch, not two).
        const int tessellation = kind == kSphere    ? kSphereSegments[lod][0] * 100 + kSphereSegments[lod][1]
                                 : kind == kCapsule ? kCapsuleSegments[lod][0] * 100 + kCapsuleSegments[lod][1]
                                 : kind == kCylinder ? kCylinderSegments[lod]
                                                     : lod;
        // Levels 2 and 3 of a sphere both give 10 * 100 + 6 = 1006 and so find the same mesh.
        // Curved shapes leave c at 0, and a goal has only level 0, so the sum stays unique within
        // a kind.
        MeshKey key{kind, a, b, c * kLods + tessellation};
        GpuMesh* mesh = Cached(key);
        if (!mesh) {
            switch (kind) {
                case kSphere: mesh = Upload(key, MeshGeometry::Sphere(kSphereSegments[lod][0], kSphereSegments[lod][1])); break;
                case kCylinder: mesh = Upload(key, MeshGeometry::Cylinder(kCylinderSegments[lod])); break;
                case kCapsule:
                    // Built from the exact measures of the first renderer that asks; others whose
                    // rounded measures agree reuse it.
                    mesh = Upload(key, MeshGeometry::Capsule(r.radius, r.height, kCapsuleSegments[lod][0], kCapsuleSegments[lod][1]));
                    break;
                case kPlane: mesh = Upload(key, MeshGeometry::Plane()); break;
                case kQuad: mesh = Upload(key, MeshGeometry::Quad()); break;
                case kGoal: mesh = Upload(key, MeshGeometry::Goal(r.size.x, r.size.y, r.size.z)); break;
                case kBoxSides: mesh = Upload(key, MeshGeometry::Box(false)); break;
                default: mesh = Upload(key, MeshGeometry::Box()); break;
            }
        }
        lods[lod] = mesh;
    }
}

// Rebuilds items_ from scratch, one for each visible renderer, with all that batching and drawing
// need. Later steps do not go back to the renderers, so changes made after this show in the next
// frame.
void MeshPass::Collect() {
    items_.clear();
    for (MeshRenderer* r : MeshRenderer::all()) {
        if (!r->isVisible()) continue;
        Item item;
        Matrix4x4 meshScale;
        int space = 0;
        float unitRadius = 1;
        MeshFor(*r, item.lods, meshScale, space, unitRadius);
        item.texture = r->texture.get();
        item.layer = r->gameObject()->layer();
        // A see-through mesh still casts a full shadow while its alpha is above 0.5; at or below
        // that it casts none.
        item.castShadows = r->castShadows && r->color.a > 0.5f;
        item.transparent = r->color.a < 0.999f;
        // The shape is scaled first and then placed in the world, so the matrix takes vertices of
        // the cached mesh straight to world space.
        Matrix4x4 model = r->transform()->localToWorldMatrix() * meshScale;
        // The largest of the three axis scales keeps the bounding sphere around the mesh when it
        // is stretched unevenly.
        float scale = std::max({Vector3(model.m[0], model.m[1], model.m[2]).magnitude(),
                                Vector3(model.m[4], model.m[5], model.m[6]).magnitude(),
                                Vector3(model.m[8], model.m[9], model.m[10]).magnitude()});
        item.centre = model.GetPosition();
        item.radius = unitRadius * scale;
        std::copy(model.m, model.m + 16, item.instance.model);
        Copy(item.instance.color, r->color);
        Copy(item.instance.emission, r->emission);
        Copy(item.instance.patternColor, r->patternColor);
        const int pattern = static_cast<int>(r->pattern);
        // Patterns outside 1 to 4 have no code in the shader and are drawn plain.
        item.variant = pattern > 0 && pattern <= 4 ? static_cast<uint32_t>(pattern) : 0u;
        if (r->lit) item.variant |= kVariantLit;
        // Shadows and highlights are computed inside the lit part of the shader, so their bits
        // make sense only together with the lit one.
        if (r->lit && r->receiveShadows) item.variant |= kVariantShadowed;
        if (r->lit && r->smoothness > 0.0f) item.variant |= kVariantSpecular;
        if (r->rimColor.a > 0.0f) item.variant |= kVariantRim;
        if (item.lods[0]->hasNet) item.variant |= kVariantNet;
        if (item.texture) item.variant |= kVariantTextured;
        // Textured and see-through meshes are left out, as thin lines use the alpha for coverage
        // and are blended in their own way. Of the boxes only line-shaped ones qualify; a goal
        // does so by its bars.
        if (thinLines_ && !item.texture && !item.transparent &&
            ((r->mesh == "box" && IsLine(model)) || item.lods[0]->hasBars))
            item.variant |= kVariantThin;
        item.instance.params[0] = static_cast<float>(r->pattern);
        item.instance.params[1] = r->patternScale;
        item.instance.params[2] = r->lit ? 1.0f : 0.0f;
        item.instance.params[3] = r->receiveShadows ? 1.0f : 0.0f;
        // The order is fixed by the shaders: x is the pattern space, y the smoothness, z the
        // choice of world or mesh coordinates, w the rim width.
        item.instance.params2[0] = static_cast<float>(space);
        item.instance.params2[1] = r->smoothness;
        item.instance.params2[2] = r->patternWorld ? 1.0f : 0.0f;
        item.instance.params2[3] = r->rimWidth;
        Copy(item.instance.rim, r->rimColor);
        items_.push_back(item);
    }
}

// Groups the items that keep accepts into runs that one instanced call can draw. Each item gets a
// mesh by level of detail and a sort key, then the instances are written to scratch_ in sorted
// order and neighbours with equal keys become one batch. byTexture is true for the colour pass and
// false for the shadow pass, where texture, transparency and most features make no difference and
// would only split batches.
template <class Keep, class LodFor>
void MeshPass::BuildBatches(Keep keep, LodFor lodFor, bool byTexture) {
    order_.clear();
    // Runs parallel to items_, so the mesh picked here can be found again by item index after
    // sorting.
    chosen_.assign(items_.size(), nullptr);
    for (size_t i = 0; i < items_.size(); ++i) {
        const Item& item = items_[i];
        if (!keep(item)) continue;
        GpuMesh* mesh = item.lods[std::clamp(lodFor(item), 0, kLods - 1)];
        chosen_[i] = mesh;
        uint64_t textureId = byTexture && item.texture ? item.texture->id() : 0;
        bool transparent = byTexture && item.transparent;
        // The shadow casters differ only in whether they cut out the net.
        uint32_t variant = byTexture ? item.variant : item.variant & kVariantNet;
        // No shadow map was made for this frame, so the program without the lookup is used.
        if (!shadowsActive_) variant &= ~kVariantShadowed;
        // Lines blend by their coverage and leave the filter's name at 0.
        if (edgeIds_ && byTexture && !transparent && !(variant & kVariantThin)) variant |= kVariantEdgeId;
        // From the top: 1 bit for see-through, 13 for the variant, 18 for the mesh and 32 for the
        // texture. See-through meshes therefore sort last, and the costly program change happens
        // least often, ahead of mesh and texture changes.
        uint64_t key = (static_cast<uint64_t>(transparent) << 63) | (static_cast<uint64_t>(variant & 0x1fff) << 50) |
                       (static_cast<uint64_t>(mesh->id & 0x3ffff) << 32) | (textureId & 0xffffffffull);
        order_.emplace_back(key, i);
    }
    // Equal keys keep the order of items_, so an unchanged scene gives the same instance list each
    // frame, which ShadowMapStillHolds compares byte by byte.
    std::stable_sort(order_.begin(), order_.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    scratch_.clear();
    batches_.clear();
    uint64_t lastKey = ~0ull;
    for (const auto& [key, index] : order_) {
        const Item& item = items_[index];
        // The test for an empty list starts the first batch whatever its key is, even one equal to
        // the starting value.
        if (batches_.empty() || key != lastKey) {
            batches_.push_back({chosen_[index], byTexture ? item.texture : nullptr, byTexture && item.transparent,
                                static_cast<uint32_t>((key >> 50) & 0x1fff), scratch_.size(), 0});
            lastKey = key;
        }
        // The instances of a batch lie side by side, from its first index on for count entries,
        // which is what BindInstances counts on.
        scratch_.push_back(item.instance);
        batches_.back().count += 1;
        batches_.back().lowest = std::min(batches_.back().lowest, item.centre.y);
    }
    // Solid batches whose lowest mesh stands higher first: seen from above,
    // as the game's cameras see the pitch, what stands higher hides what
    // lies below it (the turf hides the top of the box it lies on), and
    // pixels hidden by what was drawn before are not shaded at all. The
    // lines, blended over what lies beneath them, and then the see-through
    // ones keep their order after them.
    if (byTexture) {
        auto solidEnd = std::stable_partition(batches_.begin(), batches_.end(), [](const Batch& b) {
            return !b.transparent && !(b.variant & kVariantThin);
        });
        std::stable_sort(batches_.begin(), solidEnd, [](const Batch& x, const Batch& y) { return x.lowest > y.lowest; });
    }
}

// Replaces the whole contents of the shared buffer, so the instances of the pass before are gone.
// It must run after BuildBatches and before DrawBatches.
void MeshPass::UploadInstances(const std::vector<Instance>& instances) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)), instances.data(),
                 GL_STREAM_DRAW);
}

// Points the instance attributes at the batch's first entry: with first = 10 they start 10 *
// sizeof(Instance) bytes into the buffer. This has to be repeated for each batch, as one mesh may
// appear in several.
void MeshPass::BindInstances(GpuMesh& mesh, size_t first) {
    glBindVertexArray(mesh.array.vao());
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const GLsizei stride = sizeof(Instance);
    const size_t base = first * sizeof(Instance);
    // A matrix does not fit one attribute, so its four columns take locations 4 to 7, 16 bytes
    // apart.
    for (int c = 0; c < 4; ++c)
        glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(Instance, model) + c * 16));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(Instance, color)));
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(Instance, emission)));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(Instance, patternColor)));
    glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(Instance, params)));
    glVertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(Instance, params2)));
    glVertexAttribPointer(13, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(Instance, rim)));
}

// Runs once before the cameras draw. The light may be null; focus is the camera whose view the
// shadow map should cover, and without one the map is centred on the origin.
void MeshPass::BeginFrame(const Light* light, const Camera* focus, RenderStats& stats) {
    Collect();
    // Cleared first so that a frame without light or shadows does not use the map of an earlier
    // one; RenderShadowMap sets it again.
    shadowsActive_ = false;
    if (light) {
        Vector3 dir = light->direction().normalized();
        // The shaders want the direction towards the light, while the light gives the one it
        // shines in.
        toLight_ = -dir;
        Color c = light->color * light->intensity;
        lightColor_[0] = c.r;
        lightColor_[1] = c.g;
        lightColor_[2] = c.b;
        ambient_[0] = light->ambient.r;
        ambient_[1] = light->ambient.g;
        ambient_[2] = light->ambient.b;
        shadowStrength_ = light->shadowStrength;
        if (light->shadows) RenderShadowMap(*light, focus, stats);
    } else {
        // No light in the scene: soft light from above so that shapes still read.
        toLight_ = Vector3(0.3f, 1.0f, -0.4f).normalized();
        lightColor_[0] = lightColor_[1] = lightColor_[2] = 0.6f;
        ambient_[0] = ambient_[1] = ambient_[2] = 0.5f;
    }
}

// Fits a square, shadowDistance wide, around the point the camera looks at, seen from the light,
// and draws the casters' depth into it. When it draws, it leaves the shadow framebuffer and its
// viewport set, so a target for colour has to be bound afterwards.
void MeshPass::RenderShadowMap(const Light& light, const Camera* focus, RenderStats& stats) {
    Vector3 forward = light.direction().normalized();
    // A light without a direction stays at length 0 after normalizing; the frame then goes without
    // shadows.
    if (forward.sqrMagnitude() < 0.5f) return;
    float radius = light.shadowDistance * 0.5f;
    Vector3 centre = Vector3::zero();
    int size = kShadowMapSize;
    if (focus) {
        Transform* t = focus->transform();
        Vector3 p = t->position(), f = t->forward();
        // Where the view meets the ground, when it does so within reach.
        float along = std::min(f.y < -0.05f ? -p.y / f.y : light.shadowDistance, light.shadowDistance);
        // From height 10 with f.y at -0.5 the ground is 20 along the view. A camera looking level
        // or upwards uses the full shadowDistance instead.
        centre = p + f * along;
        size = ShadowMapSizeFor(*focus, along, radius);
    }
    if (size != shadowMapSize_) {
        shadowMapSize_ = size;
        // New storage has no contents, so the map must be drawn again even if nothing moved. The
        // texture keeps its name and stays attached to the framebuffer.
        shadowMapValid_ = false;
        glBindTexture(GL_TEXTURE_2D, shadowTexture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    // A light shining almost straight down is parallel to y, which would leave no side direction,
    // so z takes its place.
    Vector3 upHint = std::abs(forward.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    Vector3 side = Vector3::Cross(forward, upHint).normalized();
    Vector3 up = Vector3::Cross(side, forward).normalized();
    // Snap the centre to whole shadow texels so that edges stay still while the camera moves.
    float texel = 2 * radius / static_cast<float>(shadowMapSize_);
    // With texels of 0.05 a centre at 1.23 is rounded from 24.6 to 25 texels and moves by 0.02 to
    // 1.25.
    float cs = Vector3::Dot(centre, side), cu = Vector3::Dot(centre, up);
    centre += side * (std::round(cs / texel) * texel - cs) + up * (std::round(cu / texel) * texel - cu);
    // The light's eye stands this far behind the centre and sees twice as far, so the centre is in
    // the middle of the depth range and tall casters between it and the light are still caught.
    float reach = std::max(radius * 2.0f, 60.0f);
    Vector3 eye = centre - forward * reach;
    Matrix4x4 view = ViewFromBasis(eye, side, up, forward);
    Matrix4x4 proj = Matrix4x4::Ortho(-radius, radius, -radius, radius, 0.0f, reach * 2.0f);
    lightViewProj_ = proj * view;

    // Detail by the size of the caster in shadow-map texels.
    float texelsPerUnit = static_cast<float>(shadowMapSize_) / (2 * radius);
    BuildBatches([](const Item& item) { return item.castShadows; },
                 [&](const Item& item) { return LodForPixels(item.radius * texelsPerUnit); }, false);
    // Set before the early return below, since a map kept from an earlier frame serves the lit
    // pass just as well.
    shadowsActive_ = true;
    stats.shadowMapSize = shadowMapSize_;
    // Most frames nothing that casts a shadow moves (a level waiting for
    // the player's flick): the map of the last frame is still right.
    if (ShadowMapStillHolds()) return;
    shadowMapValid_ = true;
    shadowDrawnViewProj_ = lightViewProj_;
    // Copied because Draw will overwrite scratch_ and batches_ for its own pass; the copies tell
    // the next frame what the map shows.
    shadowDrawnInstances_ = scratch_;
    shadowDrawnBatches_.clear();
    for (const Batch& b : batches_) shadowDrawnBatches_.emplace_back(b.mesh, b.count);
    stats.shadowMapsDrawn += 1;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowMapSize_, shadowMapSize_);
    // A depth clear does nothing while depth writes are off.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // With no casters the cleared map is already right: nothing is in shadow.
    if (scratch_.empty()) return;
    UploadInstances(scratch_);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Both sides of a surface cast shadows, so that planes and quads block light from behind as
    // well.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Stored depths are pushed away from the light a little, more on steep slopes, so that lit
    // surfaces do not shadow themselves in stripes. The uNormalOffset shift in the lit shader
    // works to the same end.
    glPolygonOffset(1.5f, 3.0f);
    // The map's outermost texels stay clear: lookups beside the map clamp
    // to them and so see no shadow, without a test for each pixel.
    glEnable(GL_SCISSOR_TEST);
    // The clear above ran without this scissor, so the border texels hold the far depth. With a
    // map of 1024, casters reach texels 1 to 1022.
    glScissor(1, 1, shadowMapSize_ - 2, shadowMapSize_ - 2);
    DrawBatches(stats, false, nullptr);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Looks at layers only and does no view test, so Draw may still find nothing to draw after this
// has returned true.
bool MeshPass::HasMeshesFor(const Camera& camera) const {
    return std::any_of(items_.begin(), items_.end(),
                       [&](const Item& item) { return (camera.cullingMask & (1u << (item.layer & 31))) != 0; });
}

// Doubles the size from the smallest map until it has enough texels or reaches the largest. At
// 1080 pixels high and a 60 degree field of view, a metre at distance 1 covers about 935 pixels,
// and at distance 20 about 47.
int MeshPass::ShadowMapSizeFor(const Camera& focus, float distance, float radius) {
    // The estimate below rests on perspective, so orthographic cameras get the largest map.
    if (focus.orthographic) return kShadowMapSize;
    // Pixels per metre where the view meets the ground; the map needs one
    // texel for every kPixelsPerShadowTexel of them there (the filtered
    // lookup spreads each over a few pixels), nearer pixels are finer
    // but the shadows there are larger too.
    const float perUnit = focus.pixelHeight() * 0.5f / std::tan(focus.fieldOfView * 0.5f * Mathf::Deg2Rad);
    const float perMetre = perUnit / std::max(distance, 1.0f);
    const float texels = 2.0f * radius * perMetre / kPixelsPerShadowTexel;
    int size = kMinShadowMapSize;
    while (size < kShadowMapSize && static_cast<float>(size) < texels) size *= 2;
    return size;
}

// True when the light's view, the batches and every caster's instance data match those last drawn.
// The test is on exact bytes: a caster that only changes colour causes a redraw too, which costs
// time but never shows a stale shadow.
bool MeshPass::ShadowMapStillHolds() const {
    if (!shadowMapValid_) return false;
    if (std::memcmp(shadowDrawnViewProj_.data(), lightViewProj_.data(), 16 * sizeof(float)) != 0) return false;
    if (shadowDrawnInstances_.size() != scratch_.size() || shadowDrawnBatches_.size() != batches_.size()) return false;
    for (size_t i = 0; i < batches_.size(); ++i)
        if (shadowDrawnBatches_[i].first != batches_[i].mesh || shadowDrawnBatches_[i].second != batches_[i].count)
            return false;
    // The sizes are known to be equal here; with no casters there are no bytes to compare.
    return scratch_.empty() ||
           std::memcmp(shadowDrawnInstances_.data(), scratch_.data(), scratch_.size() * sizeof(Instance)) == 0;
}

// Uniforms belong to a program, not to the context, so they are set anew with each change of
// program. The shadow pass needs just the light's matrix.
void MeshPass::UseProgram(ShaderProgram& p, bool material) {
    p.Use();
    if (!material) {
        glUniformMatrix4fv(p.Uniform("uLightViewProj"), 1, GL_FALSE, lightViewProj_.data());
        return;
    }
    glUniformMatrix4fv(p.Uniform("uViewProj"), 1, GL_FALSE, viewProj_.data());
    glUniformMatrix4fv(p.Uniform("uLightViewProj"), 1, GL_FALSE, lightViewProj_.data());
    glUniform1f(p.Uniform("uNormalOffset"), 0.02f);
    glUniform3f(p.Uniform("uToLight"), toLight_.x, toLight_.y, toLight_.z);
    glUniform3fv(p.Uniform("uLightColor"), 1, lightColor_);
    glUniform3fv(p.Uniform("uAmbient"), 1, ambient_);
    glUniform1f(p.Uniform("uShadowStrength"), shadowStrength_);
    glUniform3f(p.Uniform("uCameraPos"), eye_.x, eye_.y, eye_.z);
    // The unit numbers must match the bindings in Draw: the shadow map on unit 1, the mesh's own
    // texture on unit 0.
    glUniform1i(p.Uniform("uShadowMap"), 1);
    glUniform1i(p.Uniform("uTex"), 0);
    glUniform2f(p.Uniform("uViewport"), viewport_[0], viewport_[1]);
}

// Draws batches_ in order from the instances already uploaded. material is true for the colour
// pass; in the shadow pass it is false, blend and cull state stay as the caller set them, and
// textures may be null.
void MeshPass::DrawBatches(RenderStats& stats, bool material, TextureCache* textures) {
    // No variant has all 32 bits set, so the first batch always picks its program.
    uint32_t bound = ~0u;
    ShaderProgram* program = nullptr;
    float idBase = 0;
    for (const Batch& b : batches_) {
        if (b.variant != bound) {
            bound = b.variant;
            std::string error;
            program = Program(b.variant, !material, error);
            if (program) UseProgram(*program, material);
            else Log::Error("renderer: " + error);
        }
        // The variant's program did not build, so its batches are left out and the rest are still
        // drawn.
        if (!program) continue;
        if (material) {
            const bool line = (b.variant & kVariantThin) != 0;
            if (b.transparent || line) {
                glEnable(GL_BLEND);
                // A line's pixels are smooth already: named 0, the edge filter leaves them be.
                if (line && edgeIds_) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ZERO);
                else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                // Lines and posts stand in front of what comes after them (a
                // line passing behind a post).
                glDepthMask(line ? GL_TRUE : GL_FALSE);
            } else {
                // Set for each batch, since the one before may have been a line or see-through.
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
            }
            // Culling is right for closed shapes only because AddTriangle winds all triangles
            // towards their normals.
            if (b.mesh->doubleSided) glDisable(GL_CULL_FACE);
            else glEnable(GL_CULL_FACE);
            if (b.texture) glBindTexture(GL_TEXTURE_2D, textures->Get(*b.texture));
            // See-through meshes keep the mesh names beneath them.
            if (edgeIds_) glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, b.transparent ? GL_FALSE : GL_TRUE);
            // Names go on from batch to batch so that neighbouring meshes differ: 10 instances
            // from base 0 move the next base to 47. The remainder by 254 fits the range the vertex
            // shader uses, so names repeat in large scenes.
            if (b.variant & kVariantEdgeId) {
                glUniform1f(program->Uniform("uIdBase"), idBase);
                idBase = std::fmod(idBase + static_cast<float>(b.count) + 37.0f, 254.0f);
            }
        }
        BindInstances(*b.mesh, b.first);
        glDrawElementsInstanced(GL_TRIANGLES, b.mesh->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
        stats.drawCalls += 1;
        stats.meshes += static_cast<int>(b.count);
        // Three indices make a triangle, and each instance draws the whole mesh.
        stats.triangles += b.mesh->indexCount / 3 * static_cast<int>(b.count);
    }
    glBindVertexArray(0);
}

// Draws the items of the last BeginFrame for one camera and returns whether there was anything to
// draw. If not, beforeDrawing is not called and no GL state is touched.
bool MeshPass::Draw(const Camera& camera, TextureCache& textures, RenderStats& stats,
                    const std::function<void()>& beforeDrawing) {
    // Pixels per world unit at distance 1 (perspective) or anywhere (orthographic).
    float halfHeight = camera.pixelHeight() * 0.5f;
    float perUnit = camera.orthographic ? halfHeight / std::max(camera.orthographicSize, 1e-4f)
                                        : halfHeight / std::tan(camera.fieldOfView * 0.5f * Mathf::Deg2Rad);
    Vector3 eye = camera.transform()->position();
    viewProj_ = camera.projectionMatrix() * camera.worldToCameraMatrix();
    // The view's six planes (from the rows of its matrix): a mesh whose
    // bounding sphere lies wholly outside one of them is not drawn, so
    // the parts of a long level behind or beside the view cost nothing.
    float planes[6][4];
    const float* m = viewProj_.data();
    for (int i = 0; i < 3; ++i)
        for (int sign = 0; sign < 2; ++sign) {
            float* p = planes[i * 2 + sign];
            const float k = sign == 0 ? 1.0f : -1.0f;
            // The matrix is stored by columns, so m[c * 4 + 3] walks along its last row. Adding or
            // subtracting row i gives the two planes of that axis, positive on the inner side.
            for (int c = 0; c < 4; ++c) p[c] = m[c * 4 + 3] + k * m[c * 4 + i];
            const float length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
            // With normals of length 1 the plane test gives a distance in world units, which can
            // be compared with a radius.
            for (int c = 0; c < 4 && length > 0; ++c) p[c] /= length;
        }
    const auto inView = [&](const Item& item) {
        for (const float* p : planes)
            if (p[0] * item.centre.x + p[1] * item.centre.y + p[2] * item.centre.z + p[3] < -item.radius) return false;
        // A sphere of radius 2 whose centre lies 3 outside a plane is dropped, one lying 1 outside
        // is kept. Near the corners of the view a mesh may pass without being visible, which costs
        // a little but loses nothing.
        return true;
    };
    BuildBatches([&](const Item& item) {
                     return (camera.cullingMask & (1u << (item.layer & 31))) != 0 && inView(item);
                 },
                 [&](const Item& item) {
                     // A radius of 0.5 at distance 20 with 935 pixels per unit covers about 23
                     // pixels and gets level 1. The lower limit avoids a division by 0 when the
                     // eye is at the mesh's centre.
                     float d = camera.orthographic ? 1.0f : std::max(Vector3::Distance(eye, item.centre), 1e-3f);
                     return LodForPixels(item.radius * perUnit / d);
                 },
                 true);
    if (scratch_.empty()) return false;
    // Runs ahead of the uploads and the GL state below, so whatever it binds or changes there is
    // set again as this pass needs it.
    beforeDrawing();
    UploadInstances(scratch_);

    eye_ = eye;
    viewport_[0] = camera.pixelWidth();
    viewport_[1] = camera.pixelHeight();
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    // Unit 0 has to be the active one from here on, because DrawBatches binds mesh textures
    // without choosing a unit.
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    // Set here since the shadow pass leaves LESS behind. With LEQUAL, a surface at the same depth
    // as an earlier one is drawn over it.
    glDepthFunc(GL_LEQUAL);
    DrawBatches(stats, true, &textures);
    // DrawBatches leaves the masks, blending and culling as its last batch needed them. They are
    // put back so that later clears and passes can write colour, alpha and depth.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    return true;
}

}  // namespace orvo
