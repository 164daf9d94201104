/*
 * Runs the win screen from a delayed start to the closing of the level. Open only schedules
 * WiatOpen, which picks a panel by switching its toggle on. The plain panel goes straight to
 * OnConBut, the reward box gets there through an advert, an opening animation and a coin count-up,
 * and the key offer passes the closing of the level on to RanBoxUI.
 */
#include "screens/EndUI.h"

#include <string>

#include "ads/AdsCenter.h"
#include "core/AudioManager.h"
#include "core/GameTools.h"
#include "core/GlobalCanvas.h"
#include "level/OrvoSceneManager.h"
#include "platform/Button.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Ref.h"
#include "platform/SkeletonGraphic.h"
#include "platform/Text.h"
#include "platform/Toggle.h"
#include "screens/ScreenParts.h"
#include "screens/TopCoinUI.h"

using namespace orvo;

ORVO_REGISTER_COMPONENT(EndUI)

void EndUI::Init() {
    UIBase::Init();
    // These two calls come first because ShowWhileOn below needs Box and DontBox already set.
    BoxInit();
    DontBoxInit();
    GetBallUIBut = ScreenParts::Get<Button>(this, "GetBallUI/But");
    GetBallUIBut->onClick += [this] { OnGetBallUIBut(); };
    BoxTg = ScreenParts::Get<Toggle>(this, "BoxTg");
    DontBoxTg = ScreenParts::Get<Toggle>(this, "DontBoxTg");
    GetBallUITg = ScreenParts::Get<Toggle>(this, "GetBallUITg");
    ShowWhileOn(BoxTg, Box->gameObject());
    ShowWhileOn(DontBoxTg, DontBox->gameObject());
    ShowWhileOn(GetBallUITg, ScreenParts::Child(this, "GetBallUI")->gameObject());
}

void EndUI::ShowWhileOn(Toggle* toggle, GameObject* panel) {
    // The handler only hears changes, so the panel is first matched to the toggle's present state.
    panel->SetActive(toggle->isOn());
    Ref<GameObject> target(panel);
    toggle->onValueChanged += [target](bool on) {
        if (target) target->SetActive(on);
    };
}

void EndUI::BoxInit() {
    Box = ScreenParts::Child(this, "Box");
    ConBut = ScreenParts::Get<Button>(this, "ConBut", Box);
    ConBut->onClick += [this] { OnConBut(); };
    OpenBoxBut = ScreenParts::Get<Button>(this, "OpenBoxBut", Box);
    OpenBoxBut->onClick += [this] { OnOpenBoxBut(); };
    // Inside the "Box" panel sits a child also named "Box", which carries the skeleton; its first
    // child is the prize label.
    Transform* animated = ScreenParts::Child(this, "Box", Box);
    BoxSkeleton = ScreenParts::On<SkeletonGraphic>(this, animated);
    CoinText = ScreenParts::On<Text>(this, ScreenParts::FirstChild(this, animated));
}

void EndUI::DontBoxInit() {
    DontBox = ScreenParts::Child(this, "DontBox");
    DontBoxConBut = ScreenParts::Get<Button>(this, "ConBut", DontBox);
    DontBoxConBut->onClick += [this] { OnConBut(); };
}

void EndUI::Open() {
    Invoke("WiatOpen", kShowDelay, [this] { WiatOpen(); });
}

void EndUI::Close() {
    gameObject()->SetActive(false);
    UIBase::Close();
}

void EndUI::WiatOpen() {
    gameObject()->SetActive(true);
    AudioManager::Instance()->Play("Win");
    // Only a count of exactly 3 leads to the chest offer; any other count goes to the draw.
    if (GameTools::KeyCount() == 3) {
        GetBallUITg->set_isOn(true);
    } else {
        int r = Random::Range(0, 100);
        // The draw gives 0..99, so 0..60 are the 61 plain results and 61..99 the 39 box results.
        if (r <= 60) {
            DontBoxTg->set_isOn(true);
        } else {
            BoxTg->set_isOn(true);
            BoxShow();
        }
    }
    UIBase::Open();
}

void EndUI::BoxShow() {
    // The label stays hidden until CoinAim has written the prize into it.
    CoinText->gameObject()->SetActive(false);
    BoxSkeleton->SetAnimation(0, "idle1", true);
}

void EndUI::OnOpenBoxBut() {
    AudioManager::Instance()->Play("TouchUI");
    Ref<EndUI> self(this);
    AdsCenter::Instance()->PlayReward([self] { if (self) self->AdsBrck(); });
}

void EndUI::AdsBrck() {
    BoxSkeleton->SetAnimation(0, "fire1", false);
    // This is the base class Close, not the override: the object stays active, so the box can be
    // seen opening until CoinAim runs 2.5 s later.
    UIBase::Close();
    Invoke("CoinAim", kBoxOpenSeconds, [this] { CoinAim(); });
}

void EndUI::CoinAim() {
    UIBase::Close();
    // The upper bound is excluded: 20..99 times ten gives 200..990 in steps of ten.
    int prize = 10 * Random::Range(20, 100);
    CoinText->text = std::to_string(prize);
    CoinText->gameObject()->SetActive(true);
    if (auto* top = GlobalCanvas::Instance()->FindUI<TopCoinUI>("TopCoinUI", UILayer::Middle))
        top->SetCoinText([this] { OnConBut(); });
    GameTools::AddCoin(prize);
}

void EndUI::OnGetBallUIBut() {
    AudioManager::Instance()->Play("TouchUI");
    Close();
    GlobalCanvas* ui = GlobalCanvas::Instance();
    ui->OpenUI("RanBoxUI", UILayer::Middle);
    // The key chest finishes the level when it closes; without one (its
    // template missing, already logged) the level would never close.
    if (!ui->FindUI<UIBase>("RanBoxUI", UILayer::Middle)) OrvoSceneManager::Instance()->LevelClose(true);
}

// Serves the continue buttons of both panels and also the end of the prize count-up, so the touch
// sound plays there too.
void EndUI::OnConBut() {
    AudioManager::Instance()->Play("TouchUI");
    OrvoSceneManager::Instance()->LevelClose(true);
    Close();
}
