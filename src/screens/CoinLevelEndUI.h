#pragma once
// The end of a bonus coin level: pays the coins collected in it, as they
// are or five times over after a rewarded advert, then closes the level
// (raising the level number).
#include "core/UIBase.h"

namespace orvo {
class Button;
class Text;
}

class CoinLevelEndUI : public UIBase {
public:
    const char* TypeName() const override { return "CoinLevelEndUI"; }

    static constexpr int kAdsMultiplier = 5;

    void Init() override;
    void Open() override;
    // Hides the screen and closes the level.
    void Close() override;

    void OnCoinBut();
    void OnAdsBut();
    void adsBack();

    orvo::Button* coinButton() const { return Coinbut; }
    orvo::Button* adsButton() const { return AdsBut; }
    orvo::Text* coinLabel() const { return CoinText; }

private:
    orvo::Button* Coinbut = nullptr;
    orvo::Button* AdsBut = nullptr;
    orvo::Text* CoinText = nullptr;
};
