#pragma once
// Draws the MeshRenderers: one shared GPU mesh per primitive, instances
// sorted by mesh and texture and drawn with one instanced call per batch,
// lit by the main Light with ambient and a PCF-filtered shadow map. Needs a
// current GL context for its whole life.
#include <cstdint>
#include <map>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/Matrix4x4.h"
#include "platform/RenderStats.h"
#include "platform/Vector3.h"

namespace orvo {

class Camera;
class Light;
class MeshRenderer;
class ShaderProgram;
class Sprite;
class TextureCache;

class MeshPass {
public:
    // The shadow map's largest and smallest side; between them it is sized
    // to what the view needs (ShadowMapSizeFor).
    static constexpr int kShadowMapSize = 2048, kMinShadowMapSize = 512;
    static constexpr float kPixelsPerShadowTexel = 2.0f;
    // The side of the shadow map for the view of `focus` meeting the
    // ground `distance` ahead, covering `radius` around that point.
    static int ShadowMapSizeFor(const Camera& focus, float distance, float radius);
    int shadowMapSize() const { return shadowMapSize_; }

    MeshPass();
    ~MeshPass();
    bool Init(std::string& error);

    // Gathers the visible renderers and, when the light casts shadows,
    // renders the shadow map around what `focus` looks at.
    void BeginFrame(const Light* light, const Camera* focus, RenderStats& stats);
    // The renderers on the camera's layers, into the bound framebuffer.
    // Solid meshes first, then see-through ones. `beforeDrawing` runs once
    // before the first mesh (the renderer's depth clear, needed only then).
    // False when nothing was drawn (the depth buffer is then as it was).
    bool Draw(const Camera& camera, TextureCache& textures, RenderStats& stats,
              const std::function<void()>& beforeDrawing);

    // Whether a mesh gathered by BeginFrame lies on the camera's layers.
    bool HasMeshesFor(const Camera& camera) const;
    // On: opaque meshes write a name of the mesh (1-254, 0 for the goal
    // net's cords) into the frame's alpha instead of their opacity, for
    // the edge filter. Off by default.
    void SetEdgeIds(bool on) { edgeIds_ = on; }
    // On: boxes much longer than they are wide (the lines on the pitch)
    // and the goals' posts and bars are drawn as anti-aliased lines at
    // least a pixel wide, blended by the share of each pixel they cover.
    // For frames without multisampling, where a line thinner than a pixel
    // would break up. Off by default.
    void SetThinLines(bool on) { thinLines_ = on; }

    const Matrix4x4& lightViewProjection() const { return lightViewProj_; }
    bool shadowsActive() const { return shadowsActive_; }

private:
    struct GpuMesh;
    // What a batch's program is compiled with: the pattern kind (0-4) in
    // the low bits, then the features.
    static constexpr uint32_t kVariantPattern = 7, kVariantLit = 8, kVariantShadowed = 16, kVariantSpecular = 32,
                              kVariantRim = 64, kVariantNet = 128, kVariantTextured = 256,
                              kVariantEdgeId = 512, kVariantThin = 1024;
    static constexpr uint32_t kVariantAll = 2 | kVariantLit | kVariantShadowed | kVariantSpecular | kVariantRim |
                                            kVariantNet | kVariantTextured | kVariantEdgeId | kVariantThin;
    struct Instance {
        float model[16];
        float color[4];
        float emission[4];
        float patternColor[4];
        float params[4];   // pattern, pattern scale, lit, receives shadows
        float params2[4];  // pattern space (0 round, 1 plane xz, 2 quad xy), smoothness, world pattern, rim width
        float rim[4];      // rim colour, alpha its strength (0: no rim)
    };
    static constexpr int kLods = 4;  // curved meshes come in four tessellations
    struct Item {
        GpuMesh* lods[kLods] = {};  // finest first; flat meshes repeat one mesh
        const Sprite* texture = nullptr;
        int layer = 0;
        bool castShadows = true;
        bool transparent = false;
        uint32_t variant = 0;
        Vector3 centre;
        float radius = 0;  // bounding sphere, world units
        Instance instance{};
    };
    struct Batch {
        GpuMesh* mesh = nullptr;
        const Sprite* texture = nullptr;
        bool transparent = false;
        uint32_t variant = 0;  // the lit program's features, or for the shadow map only kVariantNet
        size_t first = 0, count = 0;
        float lowest = 1e30f;  // the lowest centre of its meshes (world height)
    };
    using MeshKey = std::tuple<int, int, int, int>;

    // The mesh's tessellations, its scale from the unit mesh and its pattern space.
    void MeshFor(const MeshRenderer& r, GpuMesh* lods[kLods], Matrix4x4& meshScale, int& space, float& unitRadius);
    GpuMesh* Upload(const MeshKey& key, const struct MeshGeometry& g);
    GpuMesh* Cached(const MeshKey& key);
    void Collect();
    void RenderShadowMap(const Light& light, const Camera* focus, RenderStats& stats);
    // The shadow map drawn last frame still shows the casters of scratch_ and batches_.
    bool ShadowMapStillHolds() const;
    // Groups the items `pick` keeps by mesh (at the detail `lodFor` picks),
    // texture and see-through-ness, solid ones first; fills scratch_.
    template <class Keep, class LodFor>
    void BuildBatches(Keep keep, LodFor lodFor, bool byTexture);
    // Binds the instance range starting at `first` of the instance buffer to the mesh.
    void BindInstances(GpuMesh& mesh, size_t first);
    void UploadInstances(const std::vector<Instance>& instances);
    void DrawBatches(RenderStats& stats, bool material, TextureCache* textures);

    static std::string VariantDefines(uint32_t variant);
    // The lit (or shadow caster) program for `variant`, built when first
    // asked for; null (with `error`, once) when it does not build.
    ShaderProgram* Program(uint32_t variant, bool depth, std::string& error);
    // Uses the program and sets the frame's uniforms on it.
    void UseProgram(ShaderProgram& program, bool material);

    std::map<uint32_t, std::unique_ptr<ShaderProgram>> litPrograms_, depthPrograms_;
    Matrix4x4 viewProj_ = Matrix4x4::identity();
    Vector3 eye_;
    int shadowMapSize_ = kShadowMapSize;
    bool edgeIds_ = false;
    bool thinLines_ = false;
    float viewport_[2] = {1, 1};  // the drawing camera's size in pixels
    std::map<MeshKey, std::unique_ptr<GpuMesh>> meshes_;
    std::vector<Item> items_;
    std::vector<Instance> scratch_;
    std::vector<Batch> batches_;
    std::vector<GpuMesh*> chosen_;  // per item, the detail picked for this pass
    std::vector<std::pair<uint64_t, size_t>> order_;  // batch sort key, item index
    unsigned instanceBuffer_ = 0;
    unsigned shadowFbo_ = 0, shadowTexture_ = 0;
    bool shadowsActive_ = false;
    // What the shadow map holds: drawn again only when the casters, their
    // detail or the light's view changed since.
    bool shadowMapValid_ = false;
    Matrix4x4 shadowDrawnViewProj_ = Matrix4x4::identity();
    std::vector<Instance> shadowDrawnInstances_;
    std::vector<std::pair<GpuMesh*, size_t>> shadowDrawnBatches_;
    Matrix4x4 lightViewProj_ = Matrix4x4::identity();
    Vector3 toLight_{0, 1, 0};
    float lightColor_[3] = {1, 1, 1};
    float ambient_[3] = {0.4f, 0.4f, 0.4f};
    float shadowStrength_ = 0.6f;
    int nextMeshId_ = 0;
};

}  // namespace orvo
