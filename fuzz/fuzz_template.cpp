// Object templates (content/Prefabs, content/Scenes): any text either
// validates and instantiates, or fails with a ContentError and leaves
// nothing in the scene. Includes resolve against the real content. The
// tree is built switched off, so that the game's behaviours (Entry starts
// the whole game) never wake: this target is about reading templates.
#include <cstdlib>
#include <memory>

#include "FuzzSetup.h"
#include "platform/ContentError.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/PlayerPrefs.h"
#include "platform/RecordReader.h"
#include "platform/Screen.h"
#include "platform/SettingsStore.h"
#include "platform/Template.h"

using namespace orvo;

namespace {
std::unique_ptr<SettingsStore> store;
std::unique_ptr<Engine> engine;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSetup::Quiet();
    FuzzSetup::UseContent();
    Screen::SetSize(720, 1280);
    store = SettingsStore::OpenInMemory();
    PlayerPrefs::SetStore(store.get());
    engine = std::make_unique<Engine>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto json = std::make_shared<nlohmann::json>();
    try {
        *json = RecordReader::ParseText(FuzzSetup::Text(data, size), "fuzz.json");
    } catch (const ContentError&) {
        return 0;
    }
    if (json->is_object()) (*json)["active"] = false;
    const Template tmpl("Fuzz", "fuzz.json", json);
    try {
        tmpl.Validate();
    } catch (const ContentError&) {
        return 0;
    }
    Scene& scene = engine->scene();
    const size_t before = scene.objectCount();
    GameObject* root = nullptr;
    try {
        root = tmpl.Instantiate();
    } catch (const ContentError&) {
        // A failed build leaves nothing behind.
        if (scene.objectCount() != before) std::abort();
        return 0;
    }
    if (!root) std::abort();
    Object::DestroyImmediate(root);
    return 0;
}
