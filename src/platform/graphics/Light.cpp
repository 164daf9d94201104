/*
 * Holds the settings of a directional light and a list of existing lights, from which main picks
 * the one to use. Lights join the list on construction and leave it on destruction, so disabled or
 * inactive ones are in all() too, and users of that list have to test isVisible themselves. The
 * direction comes from the transform rather than from a setting.
 */
#include "platform/Light.h"

#include <algorithm>

#include "platform/ComponentReader.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"

namespace orvo {

ORVO_REGISTER_COMPONENT(Light)

namespace {
std::vector<Light*>& Live() {
    static std::vector<Light*> list;
    return list;
}
}  // namespace

Light::Light() { Live().push_back(this); }
Light::~Light() { std::erase(Live(), this); }

const std::vector<Light*>& Light::all() { return Live(); }

void Light::Load(const ComponentReader& r) {
    std::string typeName = "directional";
    // "type" names the component itself in a template.
    r.Read("lightType", typeName);
    // An absent member keeps the preset name and passes; another name is refused instead of being
    // treated as directional.
    if (typeName != "directional")
        r.Child("lightType").Fail("unsupported light type \"" + typeName + "\", only \"directional\" exists");
    r.Read("color", color);
    r.Read("intensity", intensity);
    r.Read("ambient", ambient);
    r.Read("shadows", shadows);
    r.Read("shadowStrength", shadowStrength);
    r.Read("shadowDistance", shadowDistance);
    r.Read("enabled", enabled);
    if (intensity < 0) r.Child("intensity").Fail("a light's intensity cannot be negative");
    if (shadowStrength < 0 || shadowStrength > 1) r.Child("shadowStrength").Fail("expected a value from 0 to 1");
    if (shadowDistance <= 0) r.Child("shadowDistance").Fail("expected a positive distance");
}

Vector3 Light::direction() const { return transform()->forward(); }

// The object is tested first because a light can exist, and be listed, without one.
bool Light::isVisible() const { return enabled && gameObject() && gameObject()->activeInHierarchy(); }

// The visible light constructed first wins, and the result is null when none is visible.
Light* Light::main() {
    for (Light* l : Live())
        if (l->isVisible()) return l;
    return nullptr;
}

}  // namespace orvo
