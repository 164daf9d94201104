#include "platform/Template.h"

#include <nlohmann/json.hpp>

#include "platform/Component.h"
#include "platform/ComponentReader.h"
#include "platform/ComponentRegistry.h"
#include "platform/ContentError.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"

namespace orvo {

namespace {

// Includes followed on the way from a template's root down to one node.
// Templates that include each other (directly or through a child) add one
// more on every round, so the bound stops them; plain nesting adds none.
constexpr int kMaxIncludesOnAPath = 32;

// A node with its includes resolved: the included root's members with the
// including node's overrides on top.
struct Resolved {
    nlohmann::json node;
    std::string file;   // where the node's own members come from
    int includes = 0;   // includes followed to resolve it
};

Resolved Resolve(const RecordReader& at, int includesAbove) {
    const auto& j = at.json();
    if (!j.is_object()) at.Fail("expected an object");
    if (!j.contains("template")) return {j, at.file(), 0};
    if (includesAbove >= kMaxIncludesOnAPath) at.Fail("templates include each other too deeply (a cycle?)");
    RecordReader includeAt = at.Child("template");
    if (!includeAt.json().is_string()) includeAt.Fail("expected a resource path");
    std::string path = includeAt.json().get<std::string>();
    auto included = Resources::LoadJson(path);
    if (!included) includeAt.Fail("no template at \"" + path + "\"");
    Resolved base = Resolve(RecordReader(*included, Resources::FilePath(path)), includesAbove + 1);
    nlohmann::json merged = base.node;
    for (auto& [key, value] : j.items()) {
        if (key == "template") continue;
        if (key == "children" || key == "components") {
            if (!value.is_array()) at.Child(key).Fail("expected an array");
            auto& target = merged[key];
            if (!target.is_array()) target = nlohmann::json::array();
            for (auto& v : value) target.push_back(v);
        } else if (key == "rect" && value.is_object() && merged.contains("rect") && merged["rect"].is_object()) {
            for (auto& [rk, rv] : value.items()) merged["rect"][rk] = rv;
        } else {
            merged[key] = value;
        }
    }
    return {merged, at.file(), base.includes + 1};
}

void ApplyTransform(const RecordReader& r, GameObject* obj) {
    Transform* t = obj->transform();
    if (r.Has("position")) t->set_localPosition(ComponentReader::ToVector3(r.Child("position")));
    if (r.Has("rotation")) {
        Vector3 e = ComponentReader::ToVector3(r.Child("rotation"));
        t->set_localRotation(Quaternion::Euler(e.x, e.y, e.z));
    }
    if (r.Has("scale")) t->set_localScale(ComponentReader::ToVector3(r.Child("scale")));
}

GameObject* Build(Scene& scene, const RecordReader& at, int includesAbove, bool createObjects,
                  std::vector<GameObject*>& created) {
    Resolved resolved = Resolve(at, includesAbove);
    // Members of a resolved node may come from an included file; errors
    // still point at the including node's path, which is where to look.
    RecordReader r(resolved.node, at.file(), at.path());

    std::string name = "GameObject";
    r.Read("name", name);
    std::string tag = "Untagged";
    r.Read("tag", tag);
    bool active = true;
    r.Read("active", active);
    int layer = 0;
    r.Read("layer", layer);

    GameObject* obj = nullptr;
    if (createObjects) {
        obj = scene.CreateDetached(name);
        created.push_back(obj);
        obj->set_tag(tag);
        obj->set_layer(layer);
        obj->SetActive(active);
    }
    if (r.Has("position") || r.Has("rotation") || r.Has("scale")) {
        if (obj) ApplyTransform(r, obj);
        else { GameObject probe(&scene, "probe"); ApplyTransform(r, &probe); }
    }
    if (r.Has("rect")) {
        RecordReader rect = r.Child("rect");
        if (!rect.json().is_object()) rect.Fail("expected an object");
        // The ui room registers the rectangle; content names it like any
        // other component type.
        if (obj) {
            Component* rt = obj->AddComponent(ComponentRegistry::Create("RectTransform"));
            rt->Load(ComponentReader(rect, obj));
        } else {
            ComponentRegistry::Create("RectTransform")->Load(ComponentReader(rect, nullptr));
        }
    }
    if (r.Has("components")) {
        RecordReader comps = r.Child("components");
        if (!comps.json().is_array()) comps.Fail("expected an array");
        for (size_t i = 0; i < comps.size(); ++i) {
            RecordReader c = comps.At(i);
            if (!c.json().is_object()) c.Fail("expected an object");
            if (!c.Has("type") || !c.Child("type").json().is_string()) c.Fail("a component needs a \"type\" name");
            std::string type = c.json()["type"].get<std::string>();
            auto component = ComponentRegistry::Create(type);
            if (!component) c.Child("type").Fail("unknown component type \"" + type + "\"");
            if (obj) {
                Component* raw = obj->AddComponent(std::move(component));
                raw->Load(ComponentReader(c, obj));
            } else {
                component->Load(ComponentReader(c, nullptr));
            }
        }
    }
    if (r.Has("children")) {
        RecordReader kids = r.Child("children");
        if (!kids.json().is_array()) kids.Fail("expected an array");
        for (size_t i = 0; i < kids.size(); ++i) {
            GameObject* child = Build(scene, kids.At(i), includesAbove + resolved.includes, createObjects, created);
            if (child) child->transform()->SetParent(obj->transform(), false);
        }
    }
    return obj;
}

}  // namespace

Template::Template(std::string resourcePath, std::string file, std::shared_ptr<const nlohmann::json> root)
    : resourcePath_(std::move(resourcePath)), file_(std::move(file)), root_(std::move(root)) {}

GameObject* Template::Instantiate(Transform* parent) const {
    Scene& scene = Engine::Current()->scene();
    std::vector<GameObject*> created;
    GameObject* root = nullptr;
    try {
        root = Build(scene, RecordReader(*root_, file_), 0, true, created);
    } catch (...) {
        // Nothing of a failed build stays behind: every detached subtree goes.
        std::vector<GameObject*> orphans;
        for (GameObject* o : created)
            if (!o->transform()->parent()) orphans.push_back(o);
        for (GameObject* o : orphans) scene.DestroyNow(o);
        throw;
    }
    scene.FinishBuild(root, parent, false);
    return root;
}

void Template::Validate() const {
    Scene& scene = Engine::Current()->scene();
    std::vector<GameObject*> none;
    Build(scene, RecordReader(*root_, file_), 0, false, none);
}

}  // namespace orvo
