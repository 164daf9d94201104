#pragma once
// One ball item of the shop pages: its picture, its lock state and fragment
// count (both kept in the settings store under "IsUnLock" + name and
// "NowDebrisCount" + name), selection, unlocking and the blink of its
// overlay. A plain object bound to the item's toggle; the page list owns it.
#include <functional>
#include <optional>
#include <string>

#include "screens/ShopItemEnum.h"

namespace orvo {
class Image;
class Text;
class Toggle;
}
class ShopUIContent;

class ShopItemScript {
public:
    using ItemAction = std::function<void()>;

    static constexpr float kBlinkHalfSeconds = 0.2f;
    static constexpr int kAwardBlinks = 3;

    // Binds the item to its toggle and shows its state. A Debris name whose
    // second underscore piece is no decimal integer, or a toggle without the
    // parts an item needs, is a content fault (ContentError).
    void Init(ShopItemEnum itemEnum, orvo::Toggle* t, const std::string& nn, int idx, ShopUIContent* shopUIContent);

    // Picture shown, selectable, fragment counter hidden.
    void Show();
    void OnToggle(bool ison);
    // Selects the ball: stored NowBall, toggle on.
    void Open();
    // Unlock, reveal, select.
    void Get();
    void UnLock();
    // One blink of the overlay (0.2 s up, 0.2 s down), then the action.
    void Twinkle(ItemAction action);
    // The award: three blinks, then the ball (or one fragment of it) shown,
    // then the action; the award was saved before (SaveAward). `Continuous`
    // is always true.
    void Twinkle(ItemAction action, bool Continuous);
    void SetText();
    // One fragment: saved, then shown (the tenth of a nine ball unlocks it).
    void AddDebris();

    // An award is saved the moment it is paid for and shown afterwards, so
    // that nothing is paid for that is not saved with the payment.
    // SaveAward: the store part (the ball unlocked, or one fragment more and
    // the ball unlocked when they are complete); callers put it in the same
    // transaction as the price. ShowAward: the visible part (counter, the
    // unlock sound, the picture, selection).
    void SaveAward();
    void ShowAward();

    bool IsUnLock() const;
    void SetIsUnLock(bool value);
    int NowDebrisCount() const;
    void SetNowDebrisCount(int value);

    // The fragments a Debris ball needs: the second underscore-separated
    // piece of its name as a decimal integer, plus 1 ("Debris_4_Flame" → 5).
    // Empty when the name does not follow that rule.
    static std::optional<int> DebrisCountOf(const std::string& name);
    static std::string UnLockKey(const std::string& name) { return "IsUnLock" + name; }
    static std::string DebrisKey(const std::string& name) { return "NowDebrisCount" + name; }

    const std::string& itemName() const { return ItemName; }
    ShopItemEnum kind() const { return _ShopItemEnum; }
    int index() const { return Index; }
    int debrisCount() const { return DebrisCount; }
    orvo::Toggle* toggle() const { return _Toggle; }
    orvo::Image* blinkOverlay() const { return BGDG; }
    orvo::Image* picture() const { return ItemImage; }
    // The fragment label (Debris only, else null).
    orvo::Text* counter() const { return _Text; }

private:
    // Three blinks counted down, then the award shown.
    void AwardBlink(int left, ItemAction action);
    // The visible part of UnLock.
    void ShowUnLock();

    ShopUIContent* _ShopUIContent = nullptr;
    ShopItemEnum _ShopItemEnum = ShopItemEnum::Coin;
    orvo::Toggle* _Toggle = nullptr;
    orvo::Image* BGDG = nullptr;
    orvo::Image* ItemImage = nullptr;
    std::string ItemName;
    int Index = 0;
    int DebrisCount = 0;
    orvo::Text* _Text = nullptr;
};
