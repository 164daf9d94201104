/*
 * Runs the shop screen: it wires the buttons and tabs, shows the player's coins, keys and selected
 * ball, and carries out purchases. Init finds the parts and then starts ShopUIContent, which
 * reports the page shown through SetNowGood; that kind decides what a purchase or an advert
 * awards. A purchase checks the coins, draws a ball, saves price and award together and only then
 * starts the blinks. The coin label, ball model and key slots are redrawn from GameTools when its
 * update actions fire.
 */
#include "screens/ShopUI.h"

#include <string>

#include "ads/AdsCenter.h"
#include "core/AudioManager.h"
#include "core/GameTools.h"
#include "core/GlobalCanvas.h"
#include "level/OrvoSceneManager.h"
#include "platform/Button.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/PlayerPrefs.h"
#include "platform/Ref.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "platform/Toggle.h"
#include "screens/ScreenParts.h"
#include "screens/ShopItemScript.h"
#include "screens/ShopUIContent.h"
#include "screens/StartUI.h"
#include "screens/TopCoinUI.h"

using namespace orvo;

ORVO_REGISTER_COMPONENT(ShopUI)

void ShopUI::Init() {
    UIBase::Init();
    // The GameTools actions are not tied to this screen's lifetime, so their handlers hold a Ref
    // and do nothing once the screen is gone.
    Ref<ShopUI> self(this);
    shopUIContent = ScreenParts::Get<ShopUIContent>(this, "BallGoods");
    CoinText = ScreenParts::On<Text>(this, ScreenParts::FirstChild(this, ScreenParts::Child(this, "Coin")));
    SetCoinText();
    GameTools::updateCoinAction += [self] { if (self) self->SetCoinText(); };

    CloseBut = ScreenParts::Get<Button>(this, "CloseBut");
    CloseBut->onClick += [this] { OnCloseBut(); };

    BallShow = ScreenParts::FirstChild(this, ScreenParts::Child(this, "BallShow"));
    SetShowBall();
    GameTools::updateNowBallAction += [self] { if (self) self->SetShowBall(); };

    Transform* toggles = ScreenParts::Child(this, "Toggles");
    CoinToggle = ScreenParts::Get<Toggle>(this, "CoinToggle", toggles);
    BoxToggle = ScreenParts::Get<Toggle>(this, "BoxToggle", toggles);
    DebrisToggle = ScreenParts::Get<Toggle>(this, "DebrisToggle", toggles);

    Transform* down = ScreenParts::Child(this, "ButDown");
    // This is the bottom panel below "ButDown", a different object from the root's "Coin" that
    // holds the coin label.
    Coin = ScreenParts::Child(this, "Coin", down);
    CoinBut = ScreenParts::Get<Button>(this, "Coin/CoinBut", down);
    CoinBut->onClick += [this] { OnCoinBut(); };
    Box = ScreenParts::Child(this, "Box", down);
    Keys.clear();
    // Slot order follows child order, and SetKeyToggle fills the slots from the first one on.
    for (Transform* slot : ScreenParts::Child(this, "Box/Keys", down)->children())
        Keys.push_back(ScreenParts::On<Toggle>(this, slot));
    SetKeyToggle();
    GameTools::updateKeyCountAction += [self] { if (self) self->SetKeyToggle(); };
    Debris = ScreenParts::Child(this, "Debris", down);
    DebrisCoinBut = ScreenParts::Get<Button>(this, "Debris/CoinBut", down);
    DebrisCoinBut->onClick += [this] { OnDebrisCoinBut(); };
    AdsBut = ScreenParts::Get<Button>(this, "Debris/AdsBut", down);
    AdsBut->onClick += [this] { OnAdsBut(); };

    ShowWhileOn(CoinToggle, Coin);
    ShowWhileOn(BoxToggle, Box);
    ShowWhileOn(DebrisToggle, Debris);

    // Has to come last: it calls back into SetNowGood and CloseButDown, which need the tabs and
    // panels. It must also follow ShowWhileOn, because CloseButDown removes the handler attached
    // there; attached later, the handler could show a finished kind's panel again.
    shopUIContent->Init(this);
}

void ShopUI::ShowWhileOn(Toggle* toggle, Transform* panel) {
    // The event reports only later changes, so the starting state is applied by hand.
    panel->gameObject()->SetActive(toggle->isOn());
    Ref<GameObject> target(panel->gameObject());
    toggle->onValueChanged += [target](bool on) {
        if (target) target->SetActive(on);
    };
}

void ShopUI::Open() {
    GlobalCanvas::Instance()->CloceUI("TopCoinUI");
    IsShow = true;
    gameObject()->SetActive(true);
    UIBase::Open();
}

void ShopUI::Close() {
    GlobalCanvas::Instance()->OpenUI("TopCoinUI", UILayer::Top);
    IsShow = false;
    gameObject()->SetActive(false);
    OrvoSceneManager::Instance()->UpdateLoadPlayer();
    UIBase::Close();
}

void ShopUI::Update() {
    if (!IsShow) return;
    // Scaling by the frame time keeps the speed independent of the frame rate: a frame of 0.02 s
    // turns the model by -0.2 degrees, and a full turn takes 36 s.
    BallShow->Rotate(Vector3(0, kSpinDegrees * Time::deltaTime(), 0), Space::Self);
}

void ShopUI::SetCoinText() { CoinText->text = std::to_string(GameTools::Coin()); }

void ShopUI::SetShowBall() {
    const std::string now = GameTools::NowBall();
    // Models are matched by object name, so a model must be named exactly like its ball; if none
    // matches, no model is shown.
    for (Transform* model : BallShow->children()) model->gameObject()->SetActive(model->gameObject()->name() == now);
}

void ShopUI::SetKeyToggle() {
    int held = GameTools::KeyCount();
    // With 2 keys held, slots 0 and 1 are on, since 1 >= 0 and 1 >= 1, and slot 2 is off. The
    // index is cast to int so that the -1 for no keys is compared as signed; as an unsigned value
    // it would turn every slot on.
    for (size_t i = 0; i < Keys.size(); ++i) Keys[i]->set_isOn(held - 1 >= static_cast<int>(i));
}

Toggle* ShopUI::tab(ShopItemEnum kind) const {
    switch (kind) {
        case ShopItemEnum::Coin: return CoinToggle;
        case ShopItemEnum::Box: return BoxToggle;
        case ShopItemEnum::Debris: return DebrisToggle;
    }
    // Reached only by a value outside the enum, which the cast from a page index in ShopUIContent
    // could produce if there were more pages than kinds.
    return CoinToggle;
}

Transform* ShopUI::panel(ShopItemEnum kind) const {
    switch (kind) {
        case ShopItemEnum::Coin: return Coin;
        case ShopItemEnum::Box: return Box;
        case ShopItemEnum::Debris: return Debris;
    }
    return Coin;
}

void ShopUI::SetNowGood(ShopItemEnum kind) {
    // Purchases and adverts draw from this kind, so it has to change together with the page;
    // SetNowItemPoint sees to that through UnLockUISetValue.
    NowshopItemEnum = kind;
    tab(kind)->set_isOn(true);
}

void ShopUI::CloseButDown(ShopItemEnum kind) {
    // Drops the tab's handlers, among them the one from ShowWhileOn, so switching back to this tab
    // does not bring the panel up again.
    tab(kind)->onValueChanged.Clear();
    panel(kind)->gameObject()->SetActive(false);
}

void ShopUI::OnCoinBut() { BuyWithCoins(kBallPrice); }

void ShopUI::OnDebrisCoinBut() { BuyWithCoins(kDebrisPrice); }

void ShopUI::BuyWithCoins(int price) {
    // Having exactly the price is enough: 1000 coins pay for a ball and leave 0.
    if (GameTools::Coin() < price) return;
    // Nothing left to award: the coins stay with the player.
    ShopItemScript* winner = shopUIContent->DrawAward(NowshopItemEnum);
    if (!winner) return;
    {
        // The price and the ball it buys are saved together, before the
        // blinks: a game stopped during them has both or neither.
        PlayerPrefs::Transaction purchase;
        GameTools::SetCoin(GameTools::Coin() - price);
        winner->SaveAward();
        purchase.Commit();
    }
    if (auto* top = GlobalCanvas::Instance()->FindUI<TopCoinUI>("TopCoinUI", UILayer::Top)) top->SetCoinText();
    AudioManager::Instance()->Play("TouchUI");
    AudioManager::Instance()->Play("GetRamBall");
    // Must follow the save above, because the item's ShowAward reads the stored count and lock
    // flag to decide what to show.
    shopUIContent->ShowAward();
}

void ShopUI::OnAdsBut() {
    AudioManager::Instance()->Play("TouchUI");
    Ref<ShopUI> self(this);
    // The reward arrives through a callback, possibly after the screen is gone, hence the Ref
    // instead of `this`.
    AdsCenter::Instance()->PlayReward([self] { if (self) self->GetBallEvent(); });
}

void ShopUI::GetBallEvent() {
    AudioManager::Instance()->Play("GetRamBall");
    // The kind is read when the reward arrives, not when the button was pressed. No coins are
    // involved, so the award is saved without a purchase transaction.
    shopUIContent->ShopItemRemGet(NowshopItemEnum);
}

void ShopUI::OnCloseBut() {
    AudioManager::Instance()->Play("TouchUI");
    Close();
    if (auto* start = GlobalCanvas::Instance()->FindUI<StartUI>("StartUI", UILayer::Middle)) start->AgainOpen();
}
