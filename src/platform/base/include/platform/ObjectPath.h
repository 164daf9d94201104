#pragma once
// References between objects of one template, written as paths relative
// to the referring object: "Checkmark", "Background/Fill", "../Group".
#include <string_view>

namespace orvo {

class Transform;

class ObjectPath {
public:
    // Each leading ".." climbs one parent; the rest is a slash path of
    // child names. "." or "" is the object itself. Null when nothing is there.
    static Transform* Resolve(Transform* from, std::string_view path);
};

}  // namespace orvo
