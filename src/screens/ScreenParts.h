#pragma once
// Finding a screen's parts by child path once at set-up. A part that the
// template lacks is a content fault: it stops the set-up with an error that
// names the screen's template and the path.
#include <string>
#include <string_view>
#include <type_traits>

#include "core/UIBase.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"

namespace orvo {
class Button;
class Image;
class RectTransform;
class SkeletonGraphic;
class Slider;
class Text;
class Toggle;
}

class ScreenParts {
public:
    // The object at `path` below `from` (the screen's root when null).
    static orvo::Transform* Child(const UIBase* screen, std::string_view path, orvo::Transform* from = nullptr);
    // The first child of `parent`.
    static orvo::Transform* FirstChild(const UIBase* screen, orvo::Transform* parent);

    template <class T>
    static T* Get(const UIBase* screen, std::string_view path, orvo::Transform* from = nullptr) {
        return On<T>(screen, Child(screen, path, from));
    }
    template <class T>
    static T* On(const UIBase* screen, orvo::Transform* t) {
        T* c = t->gameObject()->GetComponent<T>();
        if (!c) Fail(screen, PathOf(screen, t), std::string("has no ") + KindName<T>());
        return c;
    }

    template <class T>
    static const char* KindName() {
        if constexpr (std::is_same_v<T, orvo::Button>) return "Button";
        else if constexpr (std::is_same_v<T, orvo::Toggle>) return "Toggle";
        else if constexpr (std::is_same_v<T, orvo::Slider>) return "Slider";
        else if constexpr (std::is_same_v<T, orvo::Text>) return "Text";
        else if constexpr (std::is_same_v<T, orvo::Image>) return "Image";
        else if constexpr (std::is_same_v<T, orvo::SkeletonGraphic>) return "SkeletonGraphic";
        else if constexpr (std::is_same_v<T, orvo::RectTransform>) return "RectTransform";
        else return "component of the kind the screen needs";
    }

    // "a/b/c" of `t` below the screen's root, for messages.
    static std::string PathOf(const UIBase* screen, const orvo::Transform* t);
    [[noreturn]] static void Fail(const UIBase* screen, const std::string& path, const std::string& detail);
};
