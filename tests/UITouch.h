#pragma once
// Real touches on UI objects: the screen point of an object's centre (from
// its rectangle's world corners, seen through its canvas' camera), pressed
// and released through the engine's pointer, one frame each, so the event
// system routes them like a finger's.
#include "TestEngine.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/TouchScript.h"
#include "platform/Vector2.h"
#include "platform/Vector3.h"

class UITouch {
public:
    explicit UITouch(TestEngine& game) : game_(game) {}

    // Screen pixels (origin bottom left) of the centre of a UI object.
    static orvo::Vector2 ScreenCentre(const orvo::GameObject* obj) {
        return orvo::TouchScript::ScreenCentre(obj->GetComponent<orvo::RectTransform>());
    }
    static orvo::Vector2 ScreenCentre(const orvo::Component* c) { return ScreenCentre(c->gameObject()); }

    void Down(orvo::Vector2 p) { game_.engine().input().SetPointer(true, p); game_.Frames(1); }
    void Up(orvo::Vector2 p) { game_.engine().input().SetPointer(false, p); game_.Frames(1); }
    void Tap(orvo::Vector2 p) { Down(p); Up(p); }
    void Tap(const orvo::Component* c) { Tap(ScreenCentre(c)); }
    void Tap(const orvo::GameObject* obj) { Tap(ScreenCentre(obj)); }

private:
    TestEngine& game_;
};
