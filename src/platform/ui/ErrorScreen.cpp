/*
 * Builds an error page as a JSON template in code and instantiates it. Show() first destroys an
 * object found under the page's name, so a second error replaces the first instead of stacking on
 * it. The helpers supply parts of the template: one turns margins into a stretched rectangle, the
 * other wraps a text in an object.
 */
#include "platform/ErrorScreen.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Template.h"
#include "platform/Text.h"

namespace orvo {

namespace {
constexpr const char* kName = "ErrorScreen";

// Takes margins from the parent's edges. With anchors at 0 and 1 the size is added to the
// parent's, so left 48 and right 48 give -96. The position is half the difference of opposite
// margins, so bottom 120 and top 220 give -50; this supposes a pivot in the middle.
nlohmann::json Stretched(float left, float bottom, float right, float top) {
    return {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"pos", {(left - right) / 2, (bottom - top) / 2}},
            {"size", {-(left + right), -(bottom + top)}}};
}

nlohmann::json Label(const char* name, const std::string& text, int fontSize, const char* font, nlohmann::json rect) {
    return {{"name", name},
            {"layer", 5},
            {"rect", std::move(rect)},
            {"components",
             {{{"type", "Text"}, {"text", text}, {"font", font}, {"fontSize", fontSize}, {"color", "#F2F2F2"},
               {"alignment", "upperLeft"}, {"wrap", true}}}}};
}
}  // namespace

GameObject* ErrorScreen::Show(const std::string& title, const std::string& text) {
    Scene& scene = Engine::Current()->scene();
    if (GameObject* old = scene.Find(kName)) Object::DestroyImmediate(old);
    // An overlay canvas (no camera) is drawn last, over every camera's view.
    const nlohmann::json root = {
        {"name", kName},
        {"layer", 5},
        {"rect", {{"anchor", {0.5, 0.5}}, {"pivot", {0.5, 0.5}}, {"size", {720, 1280}}}},
        {"components",
         {{{"type", "Canvas"}, {"sortingOrder", 32767}},
          {{"type", "CanvasScaler"}, {"referenceResolution", {720, 1280}}, {"match", 0.5}}}},
        {"children",
         {{{"name", "Background"},
           {"layer", 5},
           {"rect", Stretched(0, 0, 0, 0)},
           {"components", {{{"type", "Image"}, {"color", "#2B1E1E"}}}}},
          Label("Title", title, 44, "bold", Stretched(48, 0, 48, 120)),
          Label("Text", text, 28, "regular", Stretched(48, 120, 48, 220))}}};
    Template screen(kName, "(built in code)", std::make_shared<const nlohmann::json>(root));
    return screen.Instantiate();
}

}  // namespace orvo
