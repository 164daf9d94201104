#pragma once
// The key chest: a grid of closed chests, one key each. One chest holds a
// random locked Box ball, the others 10..89 coins. Three openings per turn;
// after a turn a rewarded advert refills the three keys, at most twice per
// visit. Leaving ends the level that was just won: keys back to 0 and on to
// the next level.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/UIBase.h"
#include "screens/RanBoxItemScript.h"

namespace orvo {
class Button;
class CanvasGroup;
class Transform;
}
class ShopUIContent;

class RanBoxUI : public UIBase {
public:
    const char* TypeName() const override { return "RanBoxUI"; }

    static constexpr int kOpeningsPerTurn = 3;
    static constexpr int kOpeningsPerVisit = 9;
    static constexpr int kKeysAfterAdvert = 3;
    static constexpr int kCoinPrizeMin = 10;
    static constexpr int kCoinPrizeMax = 89;
    static constexpr float kSpinDegrees = -10.0f;

    void Init() override;
    void Open() override;
    void Close() override;
    void Update() override;

    void RanBoxItemInit();
    void SetALlBoxValue();
    // Shows the model of that ball under both holders (none: no model).
    void SetShowBall(const std::optional<std::string>& name);
    void AddOpenCount();
    void OpenNewBall();
    void OnAdsBut();
    void adsback();
    void OnNoBut();

    // The shop's page list (the shop is created, hidden, when it never was).
    ShopUIContent* ShopPages() const;

    const std::vector<RanBoxItemScript*>& chests() const { return ranBoxItemScripts; }
    int openCountNow() const { return openCount; }
    int totalOpenCount() const { return TotalOpenCount; }
    bool isShow() const { return IsShow; }
    orvo::Transform* newBallPanel() const { return NewBall; }
    orvo::Transform* startPanel() const { return StartPanel; }
    orvo::Transform* againPanel() const { return Again; }
    orvo::Button* adsButton() const { return AdsBut; }
    orvo::Button* noButton() const { return NoBut; }
    orvo::Button* okButton() const { return OkBut; }
    orvo::CanvasGroup* gridInput() const { return BoxItemCanvasGroup; }
    orvo::Transform* ballShow() const { return BallShow; }
    orvo::Transform* newBallShow() const { return NewBallShow; }

private:
    void SetGridInput(bool on);

    // The preview with its caption; hidden in a visit without a ball prize.
    orvo::Transform* BullShow = nullptr;

    orvo::Transform* BallShow = nullptr;
    bool IsShow = false;
    orvo::Transform* NewBall = nullptr;
    orvo::Transform* NewBallShow = nullptr;
    orvo::Button* OkBut = nullptr;
    orvo::Transform* StartPanel = nullptr;
    orvo::Transform* Again = nullptr;
    orvo::Button* AdsBut = nullptr;
    orvo::Button* NoBut = nullptr;
    std::vector<RanBoxItemScript*> ranBoxItemScripts;
    orvo::CanvasGroup* BoxItemCanvasGroup = nullptr;
    int openCount = 0;
    int TotalOpenCount = 0;

    std::vector<std::unique_ptr<RanBoxItemScript>> chests_;
};
