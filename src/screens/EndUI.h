#pragma once
// The win screen. It shows 1.5 s after the level ends, with one of three
// panels: the key chest offer when three keys are held, otherwise the plain
// continue panel (61 in 100) or a reward box that a rewarded advert opens
// for 200..990 coins.
#include "core/UIBase.h"

namespace orvo {
class Button;
class GameObject;
class SkeletonGraphic;
class Text;
class Toggle;
class Transform;
}

class EndUI : public UIBase {
public:
    const char* TypeName() const override { return "EndUI"; }

    static constexpr float kShowDelay = 1.5f;
    static constexpr float kBoxOpenSeconds = 2.5f;

    void Init() override;
    void Open() override;
    void Close() override;

    void BoxInit();
    void DontBoxInit();
    void WiatOpen();
    void BoxShow();
    void OnOpenBoxBut();
    void AdsBrck();
    void CoinAim();
    void OnGetBallUIBut();
    void OnConBut();

    orvo::Toggle* boxToggle() const { return BoxTg; }
    orvo::Toggle* plainToggle() const { return DontBoxTg; }
    orvo::Toggle* getBallToggle() const { return GetBallUITg; }
    orvo::SkeletonGraphic* boxSkeleton() const { return BoxSkeleton; }
    orvo::Text* prizeLabel() const { return CoinText; }
    orvo::Button* boxContinueButton() const { return ConBut; }
    orvo::Button* openBoxButton() const { return OpenBoxBut; }
    orvo::Button* plainContinueButton() const { return DontBoxConBut; }
    orvo::Button* getBallButton() const { return GetBallUIBut; }

private:
    // The panel is shown exactly while its toggle is on.
    static void ShowWhileOn(orvo::Toggle* toggle, orvo::GameObject* panel);

    orvo::Toggle* BoxTg = nullptr;
    orvo::Toggle* DontBoxTg = nullptr;
    orvo::Toggle* GetBallUITg = nullptr;
    orvo::Transform* Box = nullptr;
    orvo::SkeletonGraphic* BoxSkeleton = nullptr;
    orvo::Text* CoinText = nullptr;
    orvo::Button* ConBut = nullptr;
    orvo::Button* OpenBoxBut = nullptr;
    orvo::Transform* DontBox = nullptr;
    orvo::Button* DontBoxConBut = nullptr;
    orvo::Button* GetBallUIBut = nullptr;
};
