/*
 * Resolves a path relative to a transform, following leading dots before Transform::Find.
 */
#include "platform/ObjectPath.h"

#include "platform/Transform.h"

namespace orvo {

Transform* ObjectPath::Resolve(Transform* from, std::string_view path) {
    Transform* t = from;
    while (t && (path.starts_with("../") || path == ".." || path.starts_with("./") || path == ".")) {
        // "../../Panel" climbs two parents and leaves "Panel" for Find; climbing past the root
        // gives null.
        if (path.starts_with("..")) t = t->parent();
        size_t slash = path.find('/');
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    if (!t || path.empty()) return t;
    return t->Find(path);
}

}  // namespace orvo
