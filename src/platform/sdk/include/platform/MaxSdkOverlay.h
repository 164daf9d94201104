#pragma once
// What the simulated mediation SDK shows in a window: a full-screen advert
// with a countdown and a close button (closing early grants no reward), and
// the banner as a strip at the bottom of the screen. A canvas of its own,
// drawn over the game's UI by its own camera; it catches every touch while
// an advert is up, like a real full-screen advert.
//
// Created by the windowed launcher; headless runs have no overlay (the
// simulator's timing is the same either way).
#include "platform/EngineSystem.h"
#include "platform/Ref.h"

namespace orvo {

class Button;
class GameObject;
class Text;

class MaxSdkOverlay : public EngineSystem {
public:
    static constexpr int kLayer = 30;

    void OnFrameEnd() override;
    int order() const override { return 20; }

    // For tests and screenshots.
    GameObject* root() const { return root_.get(); }
    bool advertShown() const;
    bool bannerShown() const;

private:
    void Build();

    Ref<GameObject> root_;
    Ref<GameObject> advert_;
    Ref<GameObject> banner_;
    Ref<Text> title_, countdown_, bannerText_;
    Ref<Button> close_;
};

}  // namespace orvo
