#pragma once
// An object template: a JSON description of an object tree, instantiated
// into the running scene.
//
//   { "name": "PlayBut", "tag": "Untagged", "active": true,
//     "position": [0,0,0], "rotation": [0,0,0], "scale": 1,
//     "rect": { "anchorMin": [.5,.5], "anchorMax": [.5,.5], "pivot": [.5,.5],
//               "pos": [0,-300], "size": [320,120] },
//     "components": [ { "type": "Image", "color": "#ffcc00" } ],
//     "children": [ { "template": "Prefabs/UI/Parts/Label", "name": "Text" } ] }
//
// A child with "template" includes another template; its own members
// (other than "children" and "components", which are appended) override
// the included root's.
//
// The first use compiles the tree (includes merged, names, transforms and
// component types read, every component's settings located) so that each
// later instance is built without touching the JSON again except for the
// components' own settings.
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace orvo {

class GameObject;
class Transform;

class Template {
public:
    Template(std::string resourcePath, std::string file, std::shared_ptr<const nlohmann::json> root);
    ~Template();
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;

    const std::string& resourcePath() const { return resourcePath_; }
    const std::string& file() const { return file_; }
    const nlohmann::json& json() const { return *root_; }

    // Builds the tree under `parent` (the scene root when null), then wakes
    // it. Throws ContentError naming file and JSON path on a content fault;
    // nothing of a failed build stays in the scene.
    GameObject* Instantiate(Transform* parent = nullptr) const;

    // Checks the whole tree without creating anything: component types,
    // value types, includes. Throws ContentError on the first fault.
    void Validate() const;

private:
    struct Compiled;
    // Compiles on first use; a content fault throws and is found again on
    // the next use (nothing half-compiled is kept).
    const Compiled& compiled() const;

    std::string resourcePath_;
    std::string file_;
    std::shared_ptr<const nlohmann::json> root_;
    mutable std::unique_ptr<const Compiled> compiled_;
};

}  // namespace orvo
