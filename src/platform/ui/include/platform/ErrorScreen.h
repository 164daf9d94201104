#pragma once
// A plain screen that shows a fault the game cannot go on from, drawn over
// everything else in the window. It is built in code, not from content:
// the content may be what is broken.
#include <string>

namespace orvo {

class GameObject;

class ErrorScreen {
public:
    // Adds the screen to the current engine's scene (a second call replaces
    // the text). Returns its root object.
    static GameObject* Show(const std::string& title, const std::string& text);
};

}  // namespace orvo
