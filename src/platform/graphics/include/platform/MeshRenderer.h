#pragma once
// Draws one primitive mesh at its object's transform. Pure data: the
// renderer (when one exists) reads every enabled MeshRenderer of an active
// object each frame; headless runs never look at it.
//
// Content settings:
//   "mesh": "box" | "boxSides" | "sphere" | "capsule" | "cylinder" | "plane" | "quad" | "goal"
//                       ("boxSides": a box with no top face, for one under a plane
//                       that covers its top; what is hidden costs drawing too)
//   "size": [x, y, z]   box dimensions; sphere diameter = size.x; plane size.x by
//                       size.z (lying in xz, facing +y); quad size.x by size.y
//                       (in xy, facing -z); goal [width, height, depth] (opening
//                       facing -z, width along x, standing on y = 0)
//   "radius", "height"  capsule and cylinder, height along local y (total)
//   "color", "texture" (resource path of a PNG), "lit", "castShadows",
//   "receiveShadows", "emission" (colour added unlit),
//   "pattern": "none" | "stripes" | "panels" | "checker" | "dots",
//   "patternColor", "patternScale" (stripes or checks across the object),
//   "patternSpace": "object" | "world" (world: patternScale counts per world
//                       unit, anchored at the world origin, so that pieces laid
//                       side by side continue one another's pattern),
//   "smoothness" (0 matte .. 1 glossy), "enabled",
//   "rimColor" (a ring drawn round the outline; alpha its strength),
//   "rimWidth" (the ring's share of the outline's radius, 0 .. 1)
// A colour with alpha below 1 is drawn see-through, after the solid meshes.
#include <memory>
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Vector3.h"

namespace orvo {

class Sprite;

enum class MeshPattern { None, Stripes, Panels, Checker, Dots };

class MeshRenderer : public Component {
public:
    MeshRenderer();
    ~MeshRenderer() override;
    const char* TypeName() const override { return "MeshRenderer"; }
    void Load(const ComponentReader& reader) override;

    std::string mesh = "box";
    Vector3 size{1, 1, 1};
    float radius = 0.5f;
    float height = 2.0f;
    Color color = Color::white();
    // Loaded from `texture` by Load or SetTexture; null draws plain colour.
    std::shared_ptr<Sprite> texture;
    bool lit = true;
    bool castShadows = true;
    bool receiveShadows = true;
    Color emission{0, 0, 0, 0};
    MeshPattern pattern = MeshPattern::None;
    Color patternColor = Color::white();
    float patternScale = 4.0f;
    // The pattern follows world coordinates instead of the object's.
    bool patternWorld = false;
    // 0 matte .. 1 glossy (a tighter, brighter highlight).
    float smoothness = 0.2f;
    // A ring round the outline as seen from the camera, so that a small
    // object stands out from a background of its own brightness. Alpha 0
    // draws none.
    Color rimColor{0, 0, 0, 0};
    float rimWidth = 0.2f;
    // The component's own switch, independent of the object's activation.
    bool enabled = true;

    // False for a resource path without a picture (the texture is cleared).
    bool SetTexture(const std::string& resourcePath);

    // Enabled, on an object that is active in the hierarchy.
    bool isVisible() const;

    // The names "mesh" accepts, and whether a name is one of them.
    static const std::vector<std::string>& MeshNames();
    static bool IsMeshName(const std::string& name);
    // Parses "none", "stripes", ...; false for an unknown name.
    static bool ParsePattern(const std::string& name, MeshPattern& out);

    // Every MeshRenderer alive, in creation order (visible or not).
    static const std::vector<MeshRenderer*>& all();
};

}  // namespace orvo
