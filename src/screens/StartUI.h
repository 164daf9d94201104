#pragma once
// The screen before each level: Play, the ball shop, and a small settings
// drawer with the vibration and sound switches. The level is already placed
// behind it. In development builds it also carries the tuning panel under
// "Test", opened and closed with the "TestBut" button.
#include <array>
#include <string>

#include "core/TuningKnobs.h"
#include "core/UIBase.h"

namespace orvo {
class Button;
class RectTransform;
class Slider;
class Text;
class Transform;
}

class StartUI : public UIBase {
public:
    const char* TypeName() const override { return "StartUI"; }

    void Init() override;
    void Open() override;
    // Shown again after the shop, without the top bar call or a level load.
    void AgainOpen();
    void Close() override;

    void OnPlayBut();
    void OnShopBut();
    void OnInstallBut();
    void OnVibrationBut();
    void OnAudioBut();
    void SetVibrationBut();
    void SetAudioBut();

    // The tuning panel (rows from the TuningKnobs table): handlers on the
    // sliders, then labels and sliders filled from the current values.
    void TestInit();
    void TextShow();
    // Shows or hides the tuning panel (the development-build button).
    void OnTestBut();

    void OnMoveSlider(float v);
    void OnFlyMin(float v);
    void OnFlyMax(float v);
    void OnByFly(float v);
    void OnMaxUp(float v);
    void OnStartMove(float v);
    void OnFlySpeed(float v);
    void OnCRota(float v);
    void OnCmove(float v);
    void OnBallMassSlider(float v);
    void OnFlyUp(float v);
    void OnFlyMove(float v);
    void OnDrag(float v);
    void OnTouchSen(float v);
    void DownForce(float v);

    // Drawer positions (anchored, relative to the drawer's anchors).
    static constexpr float kInstallClosedX = -67.0f;
    static constexpr float kInstallOpenX = 201.0f;
    static constexpr float kInstallY = -60.0f;
    static constexpr float kInstallSlideSeconds = 0.2f;

    bool installOpen() const { return IsInstallOpen; }
    orvo::RectTransform* drawer() const { return install; }
    orvo::Button* playButton() const { return PlayBut; }
    orvo::Button* shopButton() const { return ShopBut; }
    orvo::Button* installButton() const { return installBut; }
    orvo::Button* vibrationButton() const { return VibrationBut; }
    orvo::Button* audioButton() const { return AudioBut; }
    // The tuning panel's opener; null in release builds.
    orvo::Button* testButton() const { return TestBut; }

    // A float in its shortest decimal form ("0.82", "1", "35").
    static std::string FloatText(float v) { return TuningKnobs::FloatText(v); }

private:
    orvo::Button* PlayBut = nullptr;
    bool IsInstallOpen = false;
    orvo::RectTransform* install = nullptr;
    orvo::Button* VibrationBut = nullptr;
    orvo::Button* AudioBut = nullptr;
    orvo::Button* installBut = nullptr;
    orvo::Button* ShopBut = nullptr;
    // The tuning panel's controls, one label and one slider per knob, in
    // the order of TuningKnobs.
    std::array<orvo::Text*, TuningKnobs::kCount> knobLabels{};
    std::array<orvo::Slider*, TuningKnobs::kCount> knobSliders{};

    // Development builds only.
    orvo::Button* TestBut = nullptr;
    orvo::Transform* Test = nullptr;

    static void SetSwitchColour(orvo::Button* button, bool on);
    // One row's slider handler: the value in the knob's kind, the label,
    // GameTools, and the ball's body for mass and drag in play.
    void OnKnob(TuningKnob knob, float v);
    void ShowKnob(TuningKnob knob);
};
