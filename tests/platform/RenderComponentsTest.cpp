// The drawing components as content describes them: settings read from
// templates, and the clear errors bad settings get. Headless, no GL.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "TestEngine.h"
#include "platform/ContentError.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Light.h"
#include "platform/MeshRenderer.h"
#include "platform/ParticleSystem.h"
#include "platform/Template.h"
#include "platform/Text.h"
#include "platform/TrailRenderer.h"

using ::testing::HasSubstr;

namespace orvo {
namespace {

// Wraps one component's JSON in an object whose list holds just that component, which is why the
// expected error paths start with /components/0. The text is parsed by the library directly, so a
// typo in a test's JSON shows up as a parse error and not as a ContentError.
GameObject* Build(const std::string& componentJson) {
    auto root = std::make_shared<nlohmann::json>(
        nlohmann::json::parse(R"({"name": "Thing", "components": [)" + componentJson + "]}"));
    // The second argument is the file name that errors must quote; the JSON comes from root.
    return Template("Prefabs/Test/Inline", "inline.json", root).Instantiate();
}

TEST(RenderComponentsTest, SettingsAreReadFromContent) {
    // Declared first, so that the engine exists before any object is built and until the test
    // ends.
    TestEngine game;
    GameObject* ball = Build(R"({"type": "MeshRenderer", "mesh": "sphere", "size": [0.5, 0.5, 0.5], "color": "#FFFFFF",
        "pattern": "panels", "patternColor": "#111111", "emission": "#FF000080", "lit": false, "castShadows": false,
        "smoothness": 0.6, "rimColor": "#101010C0", "rimWidth": 0.25})");
    auto* r = ball->GetComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->mesh, "sphere");
    EXPECT_EQ(r->pattern, MeshPattern::Panels);
    // The last two of the eight hex digits are alpha: 80 is 128 of 255. In the same way the rim's
    // C0 gives 192 below.
    EXPECT_FLOAT_EQ(r->emission.a, 128.0f / 255.0f);
    EXPECT_FALSE(r->lit);
    EXPECT_FALSE(r->castShadows);
    // Not mentioned in the JSON: turning castShadows off must leave this default alone.
    EXPECT_TRUE(r->receiveShadows);
    EXPECT_FLOAT_EQ(r->rimColor.a, 192.0f / 255.0f);
    EXPECT_FLOAT_EQ(r->rimWidth, 0.25f);
    EXPECT_TRUE(r->isVisible());
    r->enabled = false;
    EXPECT_FALSE(r->isVisible());

    auto* text = Build(R"({"type": "Text", "text": "进球 Goal", "font": "bold", "fontSize": 48,
        "alignment": "topLeft", "outline": "#000000"})")->GetComponent<Text>();
    EXPECT_EQ(text->font, TextFont::Bold);
    // The content's word topLeft maps to the enumerator UpperLeft.
    EXPECT_EQ(text->alignment, TextAnchor::UpperLeft);
    EXPECT_TRUE(text->outline);
    EXPECT_FALSE(text->raycastTarget);  // labels let touches through unless told otherwise

    auto* image = Build(R"({"type": "Image", "imageType": "filled", "fillAmount": 0.25})")->GetComponent<Image>();
    // The opposite default to a label's: an image takes touches unless told otherwise.
    EXPECT_TRUE(image->raycastTarget);
    EXPECT_EQ(image->type, ImageType::Filled);
    EXPECT_FLOAT_EQ(image->VisibleFraction(), 0.25f);

    auto* light = Build(R"({"type": "Light", "lightType": "directional", "intensity": 0.5})")->GetComponent<Light>();
    EXPECT_EQ(Light::main(), light);
    // Switches off the object, not the component; main() must stop returning its light, and with
    // no other active light it is null.
    light->gameObject()->SetActive(false);
    EXPECT_EQ(Light::main(), nullptr);
}

TEST(RenderComponentsTest, BadSettingsNameTheFaultyValue) {
    TestEngine game;
    // The path is compared whole and the detail as a part of the message, so wording around it may
    // change. The numeric rows lie outside what is allowed: 2 and 1.5 exceed a range of 0 to 1,
    // and a font size or trail time of 0 is refused as well as a count of -1.
    struct Case {
        const char* json;
        const char* path;
        const char* detail;
    } cases[] = {
        {R"({"type": "MeshRenderer", "mesh": "cube"})", "/components/0/mesh", "unknown mesh \"cube\""},
        {R"({"type": "MeshRenderer", "pattern": "zebra"})", "/components/0/pattern", "unknown pattern"},
        {R"({"type": "MeshRenderer", "texture": "No/Such/Picture"})", "/components/0/texture", "no picture"},
        {R"({"type": "MeshRenderer", "smoothness": 2})", "/components/0/smoothness", "from 0 to 1"},
        {R"({"type": "MeshRenderer", "size": "big"})", "/components/0/size", "expected"},
        {R"({"type": "MeshRenderer", "rimWidth": 1.5})", "/components/0/rimWidth", "from 0 to 1"},
        {R"({"type": "Light", "lightType": "point"})", "/components/0/lightType", "only \"directional\""},
        {R"({"type": "Image", "imageType": "tiled"})", "/components/0/imageType", "unknown image type"},
        {R"({"type": "Image", "fillAmount": 1.5})", "/components/0/fillAmount", "from 0 to 1"},
        {R"({"type": "Image", "sprite": "No/Such/Picture"})", "/components/0/sprite", "no picture"},
        {R"({"type": "Text", "alignment": "middle"})", "/components/0/alignment", "unknown alignment"},
        {R"({"type": "Text", "font": "italic"})", "/components/0/font", "unknown font"},
        {R"({"type": "Text", "fontSize": 0})", "/components/0/fontSize", "font size"},
        {R"({"type": "TrailRenderer", "time": 0})", "/components/0/time", "greater than zero"},
        {R"({"type": "ParticleSystem", "count": -1})", "/components/0/count", "particle count"},
        {R"({"type": "ParticleSystem", "spread": 400})", "/components/0/spread", "cone angle"},
    };
    for (const Case& c : cases) {
        // Adds the row's JSON to each failure reported in this pass of the loop, since the checks
        // below do not name the row themselves.
        SCOPED_TRACE(c.json);
        try {
            // The error must come while the object is being built; nothing is drawn or updated
            // first, so a bad setting cannot wait until its first use to be noticed.
            Build(c.json);
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.jsonPath(), c.path) << e.what();
            EXPECT_THAT(std::string(e.what()), HasSubstr(c.detail)) << e.what();
            EXPECT_THAT(std::string(e.what()), HasSubstr("inline.json")) << e.what();
        }
    }
}

}  // namespace
}  // namespace orvo
