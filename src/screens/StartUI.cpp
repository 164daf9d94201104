#include "screens/StartUI.h"

#include <charconv>
#include <cmath>
#include <limits>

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
// Toward zero, held inside int for values a slider could never give.
int Truncate(float v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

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
    install = ScreenParts::On<RectTransform>(this, drawer);
    VibrationBut = ScreenParts::Get<Button>(this, "VibrationBut", drawer);
    VibrationBut->onClick += [this] { OnVibrationBut(); };
    AudioBut = ScreenParts::Get<Button>(this, "AudioBut", drawer);
    AudioBut->onClick += [this] { OnAudioBut(); };
    installBut = ScreenParts::Get<Button>(this, "installBut", drawer);
    installBut->onClick += [this] { OnInstallBut(); };
    ShopBut = ScreenParts::Get<Button>(this, "ShopBut");
    ShopBut->onClick += [this] { OnShopBut(); };
    SetVibrationBut();
    SetAudioBut();

    // The tuning panel is a developer's tool: release builds never show it
    // and never bind its sliders.
    Transform* testBut = transform()->Find("TestBut");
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
    bool old = IsInstallOpen;
    IsInstallOpen = !old;
    // A new slide replaces one still running and starts where the drawer is.
    Tween::KillAll(install);
    Tween::AnchorPos(install, {old ? kInstallClosedX : kInstallOpenX, kInstallY}, kInstallSlideSeconds);
}

void StartUI::OnVibrationBut() {
    AudioManager::Instance()->Play("TouchUI");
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

void StartUI::SetSwitchColour(Button* button, bool on) {
    if (auto* image = button->gameObject()->GetComponent<Image>())
        image->color = on ? Color(1, 1, 1, 1) : Color(0.5f, 0.5f, 0.5f, 1);
}

void StartUI::SetVibrationBut() { SetSwitchColour(VibrationBut, GameTools::IsVibration()); }

void StartUI::SetAudioBut() { SetSwitchColour(AudioBut, GameTools::IsSound()); }

void StartUI::OnTestBut() {
    if (!Test) return;
    AudioManager::Instance()->Play("TouchUI");
    bool show = !Test->gameObject()->activeSelf();
    Test->gameObject()->SetActive(show);
    if (show) TextShow();
}

// ---- tuning panel ----

void StartUI::BindLabelRow(const char* labelPath, Text*& label, Slider*& slider) {
    Transform* row = ScreenParts::Child(this, labelPath, Test);
    label = ScreenParts::On<Text>(this, row);
    slider = ScreenParts::On<Slider>(this, ScreenParts::FirstChild(this, row));
}

void StartUI::BindSlider(Slider* slider, void (StartUI::*handler)(float)) {
    slider->onValueChanged += [this, handler](float v) { (this->*handler)(v); };
}

void StartUI::TestInit() {
    Test = ScreenParts::Child(this, "Test");
    BindLabelRow("Move", Move, MoveSlider);
    FlyMin = ScreenParts::Get<Slider>(this, "Fly/Min", Test);
    MinText = ScreenParts::Get<Text>(this, "Fly/Min/Text", Test);
    FlyMax = ScreenParts::Get<Slider>(this, "Fly/Max", Test);
    MaxText = ScreenParts::Get<Text>(this, "Fly/Max/Text", Test);
    BindLabelRow("ByFly", ByFlyText, ByFlySlider);
    BindLabelRow("MaxUp", MaxUpText, MaxUpSlider);
    StartMoveText = ScreenParts::Get<Text>(this, "StartMove/Text", Test);
    StartMoveSlider = ScreenParts::Get<Slider>(this, "StartMove/Slider", Test);
    BindLabelRow("flyspeed", flyspeedText, flyspeedSlider);
    CRota = ScreenParts::Get<Slider>(this, "CRota", Test);
    CRotaText = ScreenParts::Get<Text>(this, "CRota/text", Test);
    Cmove = ScreenParts::Get<Slider>(this, "Cmove", Test);
    CmoveText = ScreenParts::Get<Text>(this, "Cmove/text", Test);
    BindLabelRow("BallMass", BallMassText, BallMassSlider);
    BindLabelRow("FlyUp", FlyUpText, FlyUpSlider);
    BindLabelRow("flymove", FlyMoveText, FlyMoveSlider);
    BindLabelRow("Drag", DragText, DragSlider);
    BindLabelRow("TouchSen", TouchSenText, TouchSenSlider);
    BindLabelRow("DownForce", DownForceText, DownForceSlider);

    BindSlider(MoveSlider, &StartUI::OnMoveSlider);
    BindSlider(FlyMin, &StartUI::OnFlyMin);
    BindSlider(FlyMax, &StartUI::OnFlyMax);
    BindSlider(ByFlySlider, &StartUI::OnByFly);
    BindSlider(MaxUpSlider, &StartUI::OnMaxUp);
    BindSlider(StartMoveSlider, &StartUI::OnStartMove);
    BindSlider(flyspeedSlider, &StartUI::OnFlySpeed);
    BindSlider(CRota, &StartUI::OnCRota);
    BindSlider(Cmove, &StartUI::OnCmove);
    BindSlider(BallMassSlider, &StartUI::OnBallMassSlider);
    BindSlider(FlyUpSlider, &StartUI::OnFlyUp);
    BindSlider(FlyMoveSlider, &StartUI::OnFlyMove);
    BindSlider(DragSlider, &StartUI::OnDrag);
    BindSlider(TouchSenSlider, &StartUI::OnTouchSen);
    BindSlider(DownForceSlider, &StartUI::DownForce);
}

std::string StartUI::FloatText(float v) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

void StartUI::ShowInt(Slider* slider, Text* label, const char* prefix, int value) {
    label->text = prefix + std::to_string(value);
    slider->set_value(static_cast<float>(value));
}

void StartUI::ShowFloat(Slider* slider, Text* label, const char* prefix, float value) {
    label->text = prefix + FloatText(value);
    slider->set_value(value);
}

void StartUI::TextShow() {
    if (!Test) return;
    ShowInt(MoveSlider, Move, "Move", GameTools::MoveSpeed());
    ShowInt(FlyMin, MinText, "", GameTools::FlyMin());
    ShowInt(FlyMax, MaxText, "", GameTools::FlyMax());
    ShowInt(ByFlySlider, ByFlyText, "被踢", GameTools::ByFly());
    ShowInt(MaxUpSlider, MaxUpText, "最大高度", GameTools::MaxUp());
    ShowInt(StartMoveSlider, StartMoveText, "", GameTools::StartMove());
    ShowInt(flyspeedSlider, flyspeedText, "飞行最大速度\n", GameTools::FlySpeed());
    ShowFloat(CRota, CRotaText, "Rota", GameTools::CameraRota());
    ShowFloat(Cmove, CmoveText, "Move", GameTools::CameraMove());
    ShowFloat(BallMassSlider, BallMassText, "重力", GameTools::BallMass());
    ShowFloat(FlyUpSlider, FlyUpText, "击飞时向上的最大力度\n", GameTools::FlyUp());
    ShowInt(FlyMoveSlider, FlyMoveText, "飞行力度", GameTools::FlyStartMove());
    ShowFloat(DragSlider, DragText, "阻力，摩擦力\n", GameTools::Drag());
    ShowFloat(TouchSenSlider, TouchSenText, "灵敏度", GameTools::TouchSen());
    ShowFloat(DownForceSlider, DownForceText, "下落力度", GameTools::DownForce());
}

void StartUI::OnMoveSlider(float v) {
    int value = Truncate(v);
    Move->text = "Move" + std::to_string(value);
    GameTools::SetMoveSpeed(value);
}

void StartUI::OnFlyMin(float v) {
    int value = Truncate(v);
    MinText->text = std::to_string(value);
    GameTools::SetFlyMin(value);
}

void StartUI::OnFlyMax(float v) {
    int value = Truncate(v);
    MaxText->text = std::to_string(value);
    GameTools::SetFlyMax(value);
}

void StartUI::OnByFly(float v) {
    int value = Truncate(v);
    ByFlyText->text = "被踢" + std::to_string(value);
    GameTools::SetByFly(value);
}

void StartUI::OnMaxUp(float v) {
    int value = Truncate(v);
    MaxUpText->text = "最大高度" + std::to_string(value);
    GameTools::SetMaxUp(value);
}

void StartUI::OnStartMove(float v) {
    int value = Truncate(v);
    StartMoveText->text = std::to_string(value);
    GameTools::SetStartMove(value);
}

void StartUI::OnFlySpeed(float v) {
    int value = Truncate(v);
    flyspeedText->text = "飞行最大速度\n" + std::to_string(value);
    GameTools::SetFlySpeed(value);
}

void StartUI::OnCRota(float v) {
    CRotaText->text = "Rota" + FloatText(v);
    GameTools::SetCameraRota(v);
}

void StartUI::OnCmove(float v) {
    CmoveText->text = "Move" + FloatText(v);
    GameTools::SetCameraMove(v);
}

void StartUI::OnBallMassSlider(float v) {
    BallMassText->text = "重力" + FloatText(v);
    GameTools::SetBallMass(v);
    if (Rigidbody* body = PlayedBall()) body->set_mass(v);
}

void StartUI::OnFlyUp(float v) {
    FlyUpText->text = "击飞时向上的最大力度\n" + FloatText(v);
    GameTools::SetFlyUp(v);
}

void StartUI::OnFlyMove(float v) {
    int value = Truncate(v);
    FlyMoveText->text = "飞行力度" + std::to_string(value);
    GameTools::SetFlyStartMove(value);
}

void StartUI::OnDrag(float v) {
    DragText->text = "阻力，摩擦力\n" + FloatText(v);
    GameTools::SetDrag(v);
    if (Rigidbody* body = PlayedBall()) body->set_drag(v);
}

void StartUI::OnTouchSen(float v) {
    TouchSenText->text = "灵敏度" + FloatText(v);
    GameTools::SetTouchSen(v);
}

void StartUI::DownForce(float v) {
    DownForceText->text = "下落力度" + FloatText(v);
    GameTools::SetDownForce(v);
}
