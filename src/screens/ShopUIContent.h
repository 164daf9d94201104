#pragma once
// The swipeable page list of the ball shop: one page per kind of ball
// ("CoinBalls", "BoxBalls", "DebrisBalls", in that order, so page index =
// kind), paged by horizontal drags that snap to whole pages. It builds the
// ball items, runs the random award of the shop's purchases and gives the
// key chest a random locked Box ball and the way to unlock it.
// A component on the shop's "BallGoods" object (the laid out content).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/EventHandlers.h"
#include "platform/Vector2.h"
#include "screens/ShopItemEnum.h"
#include "screens/ShopItemScript.h"

namespace orvo {
class HorizontalLayoutGroup;
class RectTransform;
}
class ShopUI;

class ShopUIContent : public orvo::Behaviour,
                      public orvo::BeginDragHandler,
                      public orvo::DragHandler,
                      public orvo::EndDragHandler {
public:
    const char* TypeName() const override { return "ShopUIContent"; }

    static constexpr float kContentHeight = 740.0f;
    // The content is six page widths wide, whatever the number of pages.
    static constexpr int kContentPages = 6;
    static constexpr int kPreBlinks = 4;

    // Layout, items, and the first page's tab.
    void Init(ShopUI* shop);

    void OnBeginDrag(orvo::PointerEventData& e) override;
    void OnDrag(orvo::PointerEventData& e) override;
    void OnEndDrag(orvo::PointerEventData& e) override;

    void SetNowItemPoint(int v);
    void MoveToNowItem();
    void UnLockUISetValue();
    void ShopItemInit();
    // Awards one random locked ball of the kind (blinks first); nothing when
    // every ball of the kind is unlocked. The award is saved at once, before
    // the blinks, which only show it.
    void ShopItemRemGet(ShopItemEnum kind);

    // The two halves of ShopItemRemGet, for a purchase that saves its price
    // in the same transaction as the award:
    // DrawAward picks the ball (uniform among the locked ones of the kind;
    // null when there is none) and remembers the candidates to blink over;
    // ShowAward runs the blinks that end on it and shows the award, which
    // the caller has saved (ShopItemScript::SaveAward) in between.
    ShopItemScript* DrawAward(ShopItemEnum kind);
    void ShowAward();
    void RamDontlockTwinkle(const std::vector<ShopItemScript*>& candidates);
    // True when every item of the kind is unlocked; then the kind's bottom
    // panel is hidden as well.
    bool InspectIsAllLock(ShopItemEnum kind);
    // A random locked Box ball, or none when all are unlocked.
    std::optional<std::string> GetBoxBall();
    void UnlockBoxBoll(const std::string& name);

    // The items of the kind that are still locked, in page order.
    std::vector<ShopItemScript*> LockedItems(ShopItemEnum kind) const;

    ShopUI* shop() const { return _ShopUI; }
    orvo::RectTransform* content() const { return contentRect; }
    bool isTouch() const { return IsTouch; }
    int nowItemPoint() const { return NowItemPoint; }
    ShopItemEnum nowShopItemEnum() const { return NowShopItemEnum; }
    float pageWidth() const { return itemWW; }
    float pageInterval() const { return interval; }
    float minX() const { return MinX; }
    int itemIndexCount() const { return ItemIndexCount; }
    float minMoveTouchPos() const { return MinMoveTouchPos; }
    float moveSpeed() const { return moveSpeen; }
    const std::vector<ShopItemScript*>& items(ShopItemEnum kind) const;

private:
    // The pointer in the UI root canvas' local coordinates.
    static orvo::Vector2 CanvasPoint(const orvo::PointerEventData& e);
    void Unfreeze();
    void Freeze();

    ShopUI* _ShopUI = nullptr;
    orvo::RectTransform* contentRect = nullptr;
    orvo::HorizontalLayoutGroup* contentLayoutGroup = nullptr;
    bool IsTouch = true;
    float itemWW = 0;
    float interval = 0;
    orvo::Vector2 oldPos;
    float StartX = 0;
    float MinX = 0;
    float PositionY = 0;
    int NowItemPoint = 0;
    ShopItemEnum NowShopItemEnum = ShopItemEnum::Coin;
    float MinMoveTouchPos = 20;
    float moveSpeen = 600;
    int ItemIndexCount = 0;
    std::map<ShopItemEnum, std::vector<ShopItemScript*>> ShopItemkeyValue;
    int RamCount = 0;
    // The award being shown: drawn before it is saved, blinked over after.
    std::vector<ShopItemScript*> awardCandidates_;
    ShopItemScript* awardWinner_ = nullptr;

    // Every item ever built; the lists above only point at them (the Box
    // list forgets unlocked items as the chest draws from it).
    std::vector<std::unique_ptr<ShopItemScript>> items_;
};
