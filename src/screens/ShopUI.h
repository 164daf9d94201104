#pragma once
// The ball shop: the coin total, a slowly spinning model of the selected
// ball, three tabs that follow the page shown, the pages of ball items, and
// a bottom panel per kind (buy a random coin ball for 1000 coins; the key
// slots of the key chest; buy or watch an advert for a fragment). The top
// bar is closed while the shop is open. Closing it puts the selected ball
// into the waiting level and shows the start screen again.
#include <vector>

#include "core/UIBase.h"
#include "screens/ShopItemEnum.h"

namespace orvo {
class Button;
class Text;
class Toggle;
class Transform;
}
class ShopUIContent;

class ShopUI : public UIBase {
public:
    const char* TypeName() const override { return "ShopUI"; }

    static constexpr int kBallPrice = 1000;
    static constexpr int kDebrisPrice = 1000;
    // Degrees per second about the model's own vertical axis.
    static constexpr float kSpinDegrees = -10.0f;

    void Init() override;
    void Open() override;
    void Close() override;
    void Update() override;

    void SetCoinText();
    void SetShowBall();
    void SetKeyToggle();
    void SetNowGood(ShopItemEnum kind);
    // Hides the kind's bottom panel for the rest of the run.
    void CloseButDown(ShopItemEnum kind);
    void OnCoinBut();
    void OnDebrisCoinBut();
    void OnAdsBut();
    void GetBallEvent();
    void OnCloseBut();

    ShopUIContent* pages() const { return shopUIContent; }
    ShopItemEnum nowKind() const { return NowshopItemEnum; }
    bool isShow() const { return IsShow; }
    orvo::Text* coinLabel() const { return CoinText; }
    orvo::Button* closeButton() const { return CloseBut; }
    orvo::Button* coinButton() const { return CoinBut; }
    orvo::Button* debrisCoinButton() const { return DebrisCoinBut; }
    orvo::Button* adsButton() const { return AdsBut; }
    orvo::Toggle* tab(ShopItemEnum kind) const;
    orvo::Transform* panel(ShopItemEnum kind) const;
    orvo::Transform* ballShow() const { return BallShow; }
    const std::vector<orvo::Toggle*>& keySlots() const { return Keys; }

private:
    // A purchase of the kind shown: 1000 coins and the award saved in one
    // transaction, then the blinks that show it. Nothing when the coins are
    // short or every ball of the kind is already unlocked.
    void BuyWithCoins(int price);
    // The panel is shown exactly while its tab is on.
    static void ShowWhileOn(orvo::Toggle* toggle, orvo::Transform* panel);

    ShopUIContent* shopUIContent = nullptr;
    orvo::Text* CoinText = nullptr;
    orvo::Button* CloseBut = nullptr;
    ShopItemEnum NowshopItemEnum = ShopItemEnum::Coin;
    orvo::Toggle* CoinToggle = nullptr;
    orvo::Toggle* BoxToggle = nullptr;
    orvo::Toggle* DebrisToggle = nullptr;
    orvo::Transform* BallShow = nullptr;
    bool IsShow = false;
    orvo::Transform* Coin = nullptr;
    orvo::Button* CoinBut = nullptr;
    orvo::Transform* Box = nullptr;
    std::vector<orvo::Toggle*> Keys;
    orvo::Transform* Debris = nullptr;
    orvo::Button* DebrisCoinBut = nullptr;
    orvo::Button* AdsBut = nullptr;
};
