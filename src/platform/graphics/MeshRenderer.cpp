/*
 * Holds what is to be drawn for an object, namely a named mesh with its colour, pattern, rim and
 * texture, and keeps a list of existing renderers. Load takes the values from a record and refuses
 * unknown names and shares outside 0 to 1. The list has hidden renderers as well, so users of
 * all() need isVisible. It stores plain pointers, entered by the constructor and removed by the
 * destructor.
 */
#include "platform/MeshRenderer.h"

#include <algorithm>

#include "platform/ComponentReader.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/GlobalState.h"
#include "platform/Sprite.h"

namespace orvo {

ORVO_REGISTER_COMPONENT(MeshRenderer)

namespace {
std::vector<MeshRenderer*>& Live() {
    static std::vector<MeshRenderer*> list;
    return list;
}

// Renderers die with their scene; one left behind by an engine that was
// never torn down must not be drawn by the next one.
GlobalState::Registration resetLive("MeshRenderer list", [] { Live().clear(); });

std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    // The separator depends on whether out is still empty, so two names give "box", "sphere" with
    // no comma at either end.
    for (const auto& n : names) out += (out.empty() ? "\"" : ", \"") + n + "\"";
    return out;
}
}  // namespace

MeshRenderer::MeshRenderer() { Live().push_back(this); }
MeshRenderer::~MeshRenderer() { std::erase(Live(), this); }

const std::vector<MeshRenderer*>& MeshRenderer::all() { return Live(); }

// Both the check in Load and its error text use this list, so a name added here is accepted and
// reported together.
const std::vector<std::string>& MeshRenderer::MeshNames() {
    static const std::vector<std::string> names{"box", "boxSides", "sphere", "capsule", "cylinder", "plane", "quad", "goal"};
    return names;
}

bool MeshRenderer::IsMeshName(const std::string& name) {
    const auto& names = MeshNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// On an unknown name out is left untouched and the result is false. The comparison is exact,
// including case.
bool MeshRenderer::ParsePattern(const std::string& name, MeshPattern& out) {
    static const std::pair<const char*, MeshPattern> table[] = {
        {"none", MeshPattern::None},       {"stripes", MeshPattern::Stripes}, {"panels", MeshPattern::Panels},
        {"checker", MeshPattern::Checker}, {"dots", MeshPattern::Dots},
    };
    for (const auto& [n, p] : table)
        if (name == n) {
            out = p;
            return true;
        }
    return false;
}

void MeshRenderer::Load(const ComponentReader& r) {
    // Starting from the current mesh lets a record omit the member, and the field is assigned only
    // after the name has been checked.
    std::string meshName = mesh;
    r.Read("mesh", meshName);
    if (!IsMeshName(meshName)) r.Child("mesh").Fail("unknown mesh \"" + meshName + "\", expected one of " + Joined(MeshNames()));
    mesh = meshName;
    r.Read("size", size);
    r.Read("radius", radius);
    r.Read("height", height);
    r.Read("color", color);
    r.Read("lit", lit);
    r.Read("castShadows", castShadows);
    r.Read("receiveShadows", receiveShadows);
    r.Read("emission", emission);
    r.Read("patternColor", patternColor);
    r.Read("patternScale", patternScale);
    r.Read("smoothness", smoothness);
    if (smoothness < 0 || smoothness > 1) r.Child("smoothness").Fail("expected a value from 0 to 1");
    r.Read("enabled", enabled);
    r.Read("rimColor", rimColor);
    r.Read("rimWidth", rimWidth);
    if (rimWidth < 0 || rimWidth > 1) r.Child("rimWidth").Fail("expected a share of the radius from 0 to 1");
    std::string patternName;
    r.Read("pattern", patternName);
    // An empty name keeps the current pattern, whereas "none" sets MeshPattern::None.
    if (!patternName.empty() && !ParsePattern(patternName, pattern))
        r.Child("pattern").Fail("unknown pattern \"" + patternName +
                                "\", expected \"none\", \"stripes\", \"panels\", \"checker\" or \"dots\"");
    std::string space;
    r.Read("patternSpace", space);
    // Unlike the pattern, an absent space does not keep the earlier value but sets object space.
    if (space == "world") patternWorld = true;
    else if (space.empty() || space == "object") patternWorld = false;
    else r.Child("patternSpace").Fail("unknown pattern space \"" + space + "\", expected \"object\" or \"world\"");
    std::string texturePath;
    r.Read("texture", texturePath);
    // No path leaves the texture as it is; a path that cannot be loaded is an error.
    if (!texturePath.empty() && !SetTexture(texturePath))
        r.Child("texture").Fail("no picture at resource path \"" + texturePath + "\"");
}

// The old texture is replaced even when loading fails, so after a false result the renderer has
// none.
bool MeshRenderer::SetTexture(const std::string& resourcePath) {
    texture = Sprite::Load(resourcePath);
    return texture != nullptr;
}

// The object test comes before activeInHierarchy because the constructor lists a renderer whether
// or not it has an object.
bool MeshRenderer::isVisible() const { return enabled && gameObject() && gameObject()->activeInHierarchy(); }

}  // namespace orvo
