#pragma once
// One chest of the key chest grid: a coin prize or the ball prize, closed
// ("idle1", looping) until pressed, then opened ("fire1", once) for a key.
// A plain object bound to the chest's object; the screen owns it.
#include <string>

namespace orvo {
class Button;
class SkeletonGraphic;
class Transform;
}
class RanBoxUI;

class RanBoxItemScript {
public:
    // Finds "Button" (click: OnOpenBox), "Box", "Award/Coin" and "Award/Ball"
    // below the chest; a missing part is a content fault (ContentError).
    RanBoxItemScript(orvo::Transform* item, RanBoxUI* ranBoxUI);

    // A coin chest.
    void OnStart(int coin);
    // The ball chest.
    void OnStart(const std::string& name);
    // Button shown, chest closed.
    void StartBox();
    void OnOpenBox();

    bool isBall() const { return isBall_; }
    const std::string& ballName() const { return BallName; }
    int coin() const { return _coin; }
    orvo::Button* button() const { return But; }
    orvo::SkeletonGraphic* box() const { return Box; }
    orvo::Transform* item() const { return Item; }
    orvo::Transform* coinAward() const { return Coin; }
    orvo::Transform* ballAward() const { return Ball; }

private:
    orvo::SkeletonGraphic* Box = nullptr;
    orvo::Button* But = nullptr;
    orvo::Transform* Item = nullptr;
    RanBoxUI* _RanBoxUI = nullptr;
    bool isBall_ = false;
    std::string BallName;
    int _coin = 0;
    orvo::Transform* Coin = nullptr;
    orvo::Transform* Ball = nullptr;
};
