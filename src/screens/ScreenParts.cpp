/*
 * Resolves template paths to transforms and components, and turns a miss into a ContentError that
 * names the prefab and the part. Child and FirstChild either return a usable pointer or throw, so
 * callers can chain them without null checks. Paths in messages run from the screen's root,
 * whatever object the search began at.
 */
#include "screens/ScreenParts.h"

#include "platform/ContentError.h"
#include "platform/Resources.h"

using namespace orvo;

Transform* ScreenParts::Child(const UIBase* screen, std::string_view path, Transform* from) {
    Transform* base = from ? from : screen->transform();
    Transform* t = base->Find(path);
    if (!t) {
        // `path` is relative to `from`, so the prefix restores the full path: "Text" sought below
        // "A/B" is reported as "A/B/Text".
        std::string where = from && from != screen->transform() ? PathOf(screen, from) + "/" : "";
        Fail(screen, where + std::string(path), "is missing");
    }
    return t;
}

Transform* ScreenParts::FirstChild(const UIBase* screen, Transform* parent) {
    if (parent->childCount() == 0) Fail(screen, PathOf(screen, parent), "has no child");
    return parent->GetChild(0);
}

std::string ScreenParts::PathOf(const UIBase* screen, const Transform* t) {
    std::string path;
    for (const Transform* p = t; p && p != screen->transform(); p = p->parent())
        path = path.empty() ? p->gameObject()->name() : p->gameObject()->name() + "/" + path;
    return path.empty() ? "." : path;
}

void ScreenParts::Fail(const UIBase* screen, const std::string& path, const std::string& detail) {
    const std::string name = screen->gameObject()->name();
    throw ContentError(Resources::FilePath("Prefabs/UI/" + name), "",
                       "screen " + name + ": the part \"" + path + "\" " + detail);
}
