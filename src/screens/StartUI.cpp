/*
 * Binds the start screen's buttons and keeps what they change in step with the settings. Init
 * finds the controls once and stores the pointers, so it has to run before the openings, Close and
 * the button handlers, which use them unchecked. Play and Shop close the screen before handing
 * over to the level or the shop, while the two switches write to GameTools and repaint themselves
 * from it. The tuning panel is driven by the TuningKnobs table: a knob's id is the index of its
 * label and its slider, and the member Test stays null unless TestInit has run.
 */
#include "screens/StartUI.h"

#include "core/AudioManager.h"
#include "core/GameTools.h"
#include "core/GlobalCanvas.h"
#include "level/OrvoSceneManager.h"
#include "level/PlayerScript.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Rigidbody.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "platform/Tween.h"
#include "screens/ScreenParts.h"

using namespace orvo;

ORVO_REGISTER_COMPONENT(StartUI)

namespace {
// Gives the ball's body only while a level is in play and has a player script, otherwise null.
// Callers must test the result, since knobs can also be moved on this screen before play starts.
Rigidbody* PlayedBall() {
    OrvoSceneManager* level = OrvoSceneManager::Instance();
    if (!level->IsPlay() || !level->_playerScript) return nullptr;
    return level->_playerScript->mainRigidbody;
}
}  // namespace

void StartUI::Init() {
    UIBase::Init();
    PlayBut = ScreenParts::Get<Button>(this, "PlayBut");
    PlayBut->onClick += [this] { OnPlayBut(); };
    Transform* drawer = ScreenParts::Child(this, "install");
    // Vibration, audio and install buttons are looked up under this drawer, so they travel with it
    // when it slides. Play and Shop are looked up on the screen itself.
    install = ScreenParts::On<RectTransform>(this, drawer);
    VibrationBut = ScreenParts::Get<Button>(this, "VibrationBut", drawer);
    VibrationBut->onClick += [this] { OnVibrationBut(); };
    AudioBut = ScreenParts::Get<Button>(this, "AudioBut", drawer);
    AudioBut->onClick += [this] { OnAudioBut(); };
    installBut = ScreenParts::Get<Button>(this, "installBut", drawer);
    installBut->onClick += [this] { OnInstallBut(); };
    ShopBut = ScreenParts::Get<Button>(this, "ShopBut");
    ShopBut->onClick += [this] { OnShopBut(); };
    // Both colours come from the stored settings, and the buttons must be found before this point
    // because SetSwitchColour dereferences them.
    SetVibrationBut();
    SetAudioBut();

    // The tuning panel is a developer's tool: release builds never show it
    // and never bind its sliders.
    Transform* testBut = transform()->Find("TestBut");
    // This local is looked up separately from the member Test, so the panel can be hidden even
    // when the method returns below. The member is then still null, which is what Open, TextShow
    // and OnTestBut check.
    Transform* test = transform()->Find("Test");
    if (test) test->gameObject()->SetActive(false);
    if (testBut) testBut->gameObject()->SetActive(false);
    if (!Application::isDevelopmentBuild()) return;
    TestInit();
    if (!testBut) ScreenParts::Fail(this, "TestBut", "is missing");
    TestBut = ScreenParts::On<Button>(this, testBut);
    TestBut->gameObject()->SetActive(true);
    TestBut->onClick += [this] { OnTestBut(); };
}

void StartUI::Open() {
    gameObject()->SetActive(true);
    PlayBut->gameObject()->SetActive(true);
    install->gameObject()->SetActive(true);
    ShopBut->gameObject()->SetActive(true);
    GlobalCanvas::Instance()->OpenUI("TopCoinUI", UILayer::Top);
    UIBase::Open();
    // Each Open loads a level, which is why the way back from the shop goes through AgainOpen: it
    // leaves the level behind the screen alone.
    OrvoSceneManager::Instance()->LoadLevel();
    if (Test) TextShow();
}

void StartUI::AgainOpen() {
    gameObject()->SetActive(true);
    PlayBut->gameObject()->SetActive(true);
    install->gameObject()->SetActive(true);
    ShopBut->gameObject()->SetActive(true);
    UIBase::Open();
    if (Test) TextShow();
}

// IsInstallOpen is not reset here or in either opening, so the drawer's flag carries over to the
// next time the screen is shown.
void StartUI::Close() {
    gameObject()->SetActive(false);
    UIBase::Close();
}

void StartUI::OnPlayBut() {
    Close();
    AudioManager::Instance()->Play("TouchUI");
    OrvoSceneManager::Instance()->ShowLevel();
}

void StartUI::OnShopBut() {
    Close();
    AudioManager::Instance()->Play("TouchUI");
    GlobalCanvas* ui = GlobalCanvas::Instance();
    ui->OpenUI("ShopUI", UILayer::Middle);
    // Without a shop (its template missing, already logged) the player
    // would face an empty screen; come back as the shop would.
    if (!ui->FindUI<UIBase>("ShopUI", UILayer::Middle)) AgainOpen();
}

void StartUI::OnInstallBut() {
    AudioManager::Instance()->Play("TouchUI");
    // The flag flips at the tap, not when the slide ends, so a second tap during the slide turns
    // the drawer round.
    bool old = IsInstallOpen;
    IsInstallOpen = !old;
    // A new slide replaces one still running and starts where the drawer is.
    Tween::KillAll(install);
    // The target follows the state before the tap: a closed drawer (old is false) goes to x = 201,
    // an open one to x = -67. A full slide covers 268 units in 0.2 s; one begun midway has less
    // distance but the same time.
    Tween::AnchorPos(install, {old ? kInstallClosedX : kInstallOpenX, kInstallY}, kInstallSlideSeconds);
}

void StartUI::OnVibrationBut() {
    AudioManager::Instance()->Play("TouchUI");
    // The setting is changed first because SetVibrationBut reads it back to choose the colour.
    GameTools::SetIsVibration(!GameTools::IsVibration());
    SetVibrationBut();
}

void StartUI::OnAudioBut() {
    // The click is asked for before the switch flips: switching sound off
    // still clicks, switching it on is silent.
    AudioManager::Instance()->Play("TouchUI");
    GameTools::SetIsSound(!GameTools::IsSound());
    SetAudioBut();
}

// White leaves the image's own colours unchanged, and 0.5 grey darkens them with alpha still at 1.
// A button without an Image is left as it is.
void StartUI::SetSwitchColour(Button* button, bool on) {
    if (auto* image = button->gameObject()->GetComponent<Image>())
        image->color = on ? Color(1, 1, 1, 1) : Color(0.5f, 0.5f, 0.5f, 1);
}

void StartUI::SetVibrationBut() { SetSwitchColour(VibrationBut, GameTools::IsVibration()); }

void StartUI::SetAudioBut() { SetSwitchColour(AudioBut, GameTools::IsSound()); }

void StartUI::OnTestBut() {
    if (!Test) return;
    AudioManager::Instance()->Play("TouchUI");
    // The panel's own active flag is the only record of whether it is shown. Rows are refilled on
    // showing, so they match the current GameTools values.
    bool show = !Test->gameObject()->activeSelf();
    Test->gameObject()->SetActive(show);
    if (show) TextShow();
}

// ---- tuning panel ----

void StartUI::TestInit() {
    Test = ScreenParts::Child(this, "Test");
    for (const TuningKnobs::Info& knob : TuningKnobs::All()) {
        // The id serves as array index here, in ShowKnob and in OnKnob, so ids must stay within 0
        // to kCount - 1 and be unique.
        size_t i = static_cast<size_t>(knob.id);
        Transform* label = ScreenParts::Child(this, knob.label, Test);
        knobLabels[i] = ScreenParts::On<Text>(this, label);
        // A table row may name its slider; without a name, the slider is the first child of the
        // row's label.
        Transform* slider = knob.slider ? ScreenParts::Child(this, knob.slider, Test) : ScreenParts::FirstChild(this, label);
        knobSliders[i] = ScreenParts::On<Slider>(this, slider);
        knobSliders[i]->set_minValue(knob.min);
        knobSliders[i]->set_maxValue(knob.max);
    }
    // Handlers are bound in a second pass, after every slider has its range. Bound earlier, a
    // change event raised by setting a range could reach OnKnob and overwrite a stored value.
    for (const TuningKnobs::Info& knob : TuningKnobs::All()) {
        TuningKnob id = knob.id;
        knobSliders[static_cast<size_t>(id)]->onValueChanged += [this, id](float v) { OnKnob(id, v); };
    }
}

void StartUI::ShowKnob(TuningKnob id) {
    const TuningKnobs::Info& knob = TuningKnobs::Of(id);
    size_t i = static_cast<size_t>(id);
    double value = GameTools::Tuning(id);
    // The label is made from the stored double, before the value is narrowed to float for the
    // slider.
    knobLabels[i]->text = knob.prefix + TuningKnobs::ValueText(knob, value);
    knobSliders[i]->set_value(static_cast<float>(value));
}

void StartUI::TextShow() {
    if (!Test) return;
    for (const TuningKnobs::Info& knob : TuningKnobs::All()) ShowKnob(knob.id);
}

void StartUI::OnKnob(TuningKnob id, float v) {
    const TuningKnobs::Info& knob = TuningKnobs::Of(id);
    // An Int knob's position goes through Truncate once, and the label and GameTools both take
    // that result, so they cannot disagree.
    double value = knob.kind == TuningKnobs::Kind::Int ? TuningKnobs::Truncate(v) : v;
    size_t i = static_cast<size_t>(id);
    // Labels are null where TestInit has not run; the public handlers below can still store a
    // value then.
    if (knobLabels[i]) knobLabels[i]->text = knob.prefix + TuningKnobs::ValueText(knob, value);
    GameTools::SetTuning(id, value);
    // Mass and drag also go straight to the ball in play, so a change is felt at once. Outside
    // play PlayedBall gives null and only GameTools is updated.
    if (id == TuningKnob::BallMass)
        if (Rigidbody* body = PlayedBall()) body->set_mass(v);
    if (id == TuningKnob::Drag)
        if (Rigidbody* body = PlayedBall()) body->set_drag(v);
}

// These handlers each name one knob and share OnKnob's path. The sliders bound in TestInit call
// OnKnob directly, so shared behaviour belongs there.
void StartUI::OnMoveSlider(float v) { OnKnob(TuningKnob::MoveSpeed, v); }
void StartUI::OnFlyMin(float v) { OnKnob(TuningKnob::FlyMin, v); }
void StartUI::OnFlyMax(float v) { OnKnob(TuningKnob::FlyMax, v); }
void StartUI::OnByFly(float v) { OnKnob(TuningKnob::ByFly, v); }
void StartUI::OnMaxUp(float v) { OnKnob(TuningKnob::MaxUp, v); }
void StartUI::OnStartMove(float v) { OnKnob(TuningKnob::StartMove, v); }
void StartUI::OnFlySpeed(float v) { OnKnob(TuningKnob::FlySpeed, v); }
void StartUI::OnCRota(float v) { OnKnob(TuningKnob::CameraRota, v); }
void StartUI::OnCmove(float v) { OnKnob(TuningKnob::CameraMove, v); }
void StartUI::OnBallMassSlider(float v) { OnKnob(TuningKnob::BallMass, v); }
void StartUI::OnFlyUp(float v) { OnKnob(TuningKnob::FlyUp, v); }
void StartUI::OnFlyMove(float v) { OnKnob(TuningKnob::FlyStartMove, v); }
void StartUI::OnDrag(float v) { OnKnob(TuningKnob::Drag, v); }
void StartUI::OnTouchSen(float v) { OnKnob(TuningKnob::TouchSen, v); }
void StartUI::DownForce(float v) { OnKnob(TuningKnob::DownForce, v); }
