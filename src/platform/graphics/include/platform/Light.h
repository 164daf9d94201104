#pragma once
// A directional light: shines along its transform's forward. The renderer
// uses the first enabled Light on an active object; its ambient colour
// lights every lit surface evenly.
//
// Content settings: "lightType": "directional" (the only kind), "color", "intensity",
// "ambient" (colour), "shadows" (bool), "shadowStrength" (0..1, how dark a
// full shadow is), "shadowDistance" (world units around the main camera's
// focus that get shadows).
#include <vector>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Vector3.h"

namespace orvo {

enum class LightType { Directional };

class Light : public Component {
public:
    Light();
    ~Light() override;
    const char* TypeName() const override { return "Light"; }
    void Load(const ComponentReader& reader) override;

    LightType type = LightType::Directional;
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    // Tuned so that a lit horizontal surface in the sun shows its own
    // colour (ambient + sun ≈ 1) and a shadow on it is clearly darker.
    float intensity = 0.85f;
    Color ambient{0.36f, 0.39f, 0.45f, 1.0f};
    bool shadows = true;
    float shadowStrength = 0.65f;
    float shadowDistance = 60.0f;
    bool enabled = true;

    // The way the light travels (the transform's forward).
    Vector3 direction() const;
    bool isVisible() const;

    // The light the renderer uses: the first enabled one on an active object.
    static Light* main();
    static const std::vector<Light*>& all();
};

}  // namespace orvo
