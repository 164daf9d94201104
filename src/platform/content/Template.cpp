#include "platform/Template.h"

#include <nlohmann/json.hpp>

#include <vector>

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
    std::shared_ptr<const nlohmann::json> merged;  // null when the node includes nothing
    int includes = 0;                              // includes followed to resolve it
};

Resolved Resolve(const RecordReader& at, int includesAbove) {
    const auto& j = at.json();
    if (!j.is_object()) at.Fail("expected an object");
    if (!j.contains("template")) return {};
    if (includesAbove >= kMaxIncludesOnAPath) at.Fail("templates include each other too deeply (a cycle?)");
    RecordReader includeAt = at.Child("template");
    if (!includeAt.json().is_string()) includeAt.Fail("expected a resource path");
    std::string path = includeAt.json().get<std::string>();
    auto included = Resources::LoadJson(path);
    if (!included) includeAt.Fail("no template at \"" + path + "\"");
    Resolved base = Resolve(RecordReader(*included, Resources::FilePath(path)), includesAbove + 1);
    auto merged = std::make_shared<nlohmann::json>(base.merged ? *base.merged : *included);
    for (auto& [key, value] : j.items()) {
        if (key == "template") continue;
        if (key == "children" || key == "components") {
            if (!value.is_array()) at.Child(key).Fail("expected an array");
            auto& target = (*merged)[key];
            if (!target.is_array()) target = nlohmann::json::array();
            for (auto& v : value) target.push_back(v);
        } else if (key == "rect" && value.is_object() && merged->contains("rect") && (*merged)["rect"].is_object()) {
            for (auto& [rk, rv] : value.items()) (*merged)["rect"][rk] = rv;
        } else {
            (*merged)[key] = value;
        }
    }
    return {std::move(merged), base.includes + 1};
}

}  // namespace

// One object of the tree, everything but the components' settings read.
struct Template::Compiled {
    struct Part {
        const ComponentRegistry::Factory* factory;
        RecordReader settings;  // names the file and path of the component
    };
    struct Node {
        std::string name = "GameObject";
        std::string tag = "Untagged";
        bool active = true;
        int layer = 0;
        bool hasPosition = false, hasRotation = false, hasScale = false;
        Vector3 position, scale;
        Quaternion rotation;
        std::vector<Part> parts;  // the rectangle first, then the components in order
        std::vector<Node> children;
    };

    Node root;
    // Merged include nodes and included files the readers point into.
    std::vector<std::shared_ptr<const nlohmann::json>> keep;

    // Objects of builds in progress (a build may start another from a
    // component's settings), kept so a failed build can take its own away.
    static std::vector<GameObject*>& Building() {
        static std::vector<GameObject*> building;
        return building;
    }

    void CompileNode(Node& node, const nlohmann::json& json, const std::string& file, const std::string& path,
                     int includesAbove) {
        const RecordReader at(json, file, path);
        Resolved resolved = Resolve(at, includesAbove);
        if (resolved.merged) keep.push_back(resolved.merged);
        // Members of a resolved node may come from an included file; errors
        // still point at the including node's path, which is where to look.
        const RecordReader r = resolved.merged ? RecordReader(*resolved.merged, file, path) : at;
        r.Read("name", node.name);
        r.Read("tag", node.tag);
        r.Read("active", node.active);
        r.Read("layer", node.layer);
        if (r.Has("position")) {
            node.hasPosition = true;
            node.position = ComponentReader::ToVector3(r.Child("position"));
        }
        if (r.Has("rotation")) {
            node.hasRotation = true;
            Vector3 e = ComponentReader::ToVector3(r.Child("rotation"));
            node.rotation = Quaternion::Euler(e.x, e.y, e.z);
        }
        if (r.Has("scale")) {
            node.hasScale = true;
            node.scale = ComponentReader::ToVector3(r.Child("scale"));
        }
        if (r.Has("rect")) {
            RecordReader rect = r.Child("rect");
            if (!rect.json().is_object()) rect.Fail("expected an object");
            // The ui room registers the rectangle; content names it like any
            // other component type.
            const ComponentRegistry::Factory* factory = ComponentRegistry::Find("RectTransform");
            if (!factory) rect.Fail("unknown component type \"RectTransform\"");
            node.parts.push_back({factory, RecordReader(rect.json(), file, path + "/rect")});
        }
        if (r.Has("components")) {
            RecordReader comps = r.Child("components");
            if (!comps.json().is_array()) comps.Fail("expected an array");
            node.parts.reserve(node.parts.size() + comps.size());
            for (size_t i = 0; i < comps.size(); ++i) {
                RecordReader c = comps.At(i);
                if (!c.json().is_object()) c.Fail("expected an object");
                if (!c.Has("type") || !c.Child("type").json().is_string()) c.Fail("a component needs a \"type\" name");
                std::string type = c.json()["type"].get<std::string>();
                const ComponentRegistry::Factory* factory = ComponentRegistry::Find(type);
                if (!factory) c.Child("type").Fail("unknown component type \"" + type + "\"");
                node.parts.push_back({factory, RecordReader(c.json(), file, path + "/components/" + std::to_string(i))});
            }
        }
        if (r.Has("children")) {
            RecordReader kids = r.Child("children");
            if (!kids.json().is_array()) kids.Fail("expected an array");
            node.children.resize(kids.size());
            for (size_t i = 0; i < kids.size(); ++i) {
                CompileNode(node.children[i], kids.json()[i], file, path + "/children/" + std::to_string(i),
                            includesAbove + resolved.includes);
            }
        }
    }

    static GameObject* Build(Scene& scene, const Node& node) {
        GameObject* obj = scene.CreateDetached(node.name);
        Building().push_back(obj);
        obj->set_tag(node.tag);
        obj->set_layer(node.layer);
        obj->SetActive(node.active);
        Transform* t = obj->transform();
        if (node.hasPosition) t->set_localPosition(node.position);
        if (node.hasRotation) t->set_localRotation(node.rotation);
        if (node.hasScale) t->set_localScale(node.scale);
        for (const Part& part : node.parts) {
            Component* component = obj->AddComponent((*part.factory)());
            component->Load(ComponentReader(part.settings, obj));
        }
        for (const Node& child : node.children) Build(scene, child)->transform()->SetParent(t, false);
        return obj;
    }

    static void Check(const Node& node) {
        for (const Part& part : node.parts) (*part.factory)()->Load(ComponentReader(part.settings, nullptr));
        for (const Node& child : node.children) Check(child);
    }
};

Template::Template(std::string resourcePath, std::string file, std::shared_ptr<const nlohmann::json> root)
    : resourcePath_(std::move(resourcePath)), file_(std::move(file)), root_(std::move(root)) {}

Template::~Template() = default;

const Template::Compiled& Template::compiled() const {
    if (!compiled_) {
        auto c = std::make_unique<Compiled>();
        c->CompileNode(c->root, *root_, file_, "", 0);
        compiled_ = std::move(c);
    }
    return *compiled_;
}

GameObject* Template::Instantiate(Transform* parent) const {
    const Compiled& c = compiled();
    Scene& scene = Engine::Current()->scene();
    std::vector<GameObject*>& building = Compiled::Building();
    const size_t mark = building.size();
    GameObject* root = nullptr;
    try {
        root = Compiled::Build(scene, c.root);
    } catch (...) {
        // Nothing of a failed build stays behind: every detached subtree goes.
        std::vector<GameObject*> orphans;
        for (size_t i = mark; i < building.size(); ++i)
            if (!building[i]->transform()->parent()) orphans.push_back(building[i]);
        building.resize(mark);
        for (GameObject* o : orphans) scene.DestroyNow(o);
        throw;
    }
    building.resize(mark);
    scene.FinishBuild(root, parent, false);
    return root;
}

void Template::Validate() const { Compiled::Check(compiled().root); }

}  // namespace orvo
