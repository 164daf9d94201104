/*
 * Drives one ball item, from its stored lock state to the picture, counter and selection the
 * player sees. Init must run first, since the other instance methods use the pointers and the name
 * it sets. An award goes through two steps: SaveAward changes only the store, and ShowAward then
 * reads the store back to decide what to display. Blinks are tweens chained through completion
 * callbacks, so an award display is spread over many frames and ends by calling the action it was
 * given.
 */
#include "screens/ShopItemScript.h"

#include <charconv>
#include <limits>

#include "core/AudioManager.h"
#include "core/GameTools.h"
#include "platform/GameObject.h"
#include "platform/Graphic.h"
#include "platform/Image.h"
#include "platform/PlayerPrefs.h"
#include "platform/Ref.h"
#include "platform/Text.h"
#include "platform/Toggle.h"
#include "platform/Tween.h"
#include "screens/LoadResource.h"
#include "screens/ScreenParts.h"
#include "screens/ShopUI.h"
#include "screens/ShopUIContent.h"

using namespace orvo;

// For "Debris_4_Flame" the underscores are at 6 and 8, so the piece is "4" and the result 5.
// Without a second underscore the piece runs to the end of the name: "Debris_4" also gives 5.
std::optional<int> ShopItemScript::DebrisCountOf(const std::string& name) {
    size_t first = name.find('_');
    if (first == std::string::npos) return std::nullopt;
    size_t second = name.find('_', first + 1);
    std::string_view piece(name.data() + first + 1, (second == std::string::npos ? name.size() : second) - first - 1);
    int value = 0;
    auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // The whole piece must be a number, so "4x" is refused although from_chars reads the 4. The
    // largest int is refused because adding 1 would overflow.
    if (ec != std::errc() || end != piece.data() + piece.size() || piece.empty() || value < 0 ||
        value == std::numeric_limits<int>::max())
        return std::nullopt;
    return value + 1;
}

void ShopItemScript::Init(ShopItemEnum itemEnum, Toggle* t, const std::string& nn, int idx,
                          ShopUIContent* shopUIContent) {
    _ShopUIContent = shopUIContent;
    _ShopItemEnum = itemEnum;
    _Toggle = t;
    // The handler holds a plain `this`, so the item has to outlive the toggle's events;
    // ShopUIContent keeps its items in items_ for that long.
    _Toggle->onValueChanged += [this](bool on) { OnToggle(on); };
    ItemName = nn;
    Index = idx;

    const UIBase* shop = shopUIContent->shop();
    Graphic* background = t->targetGraphic();
    Graphic* onState = t->graphic();
    if (!background) ScreenParts::Fail(shop, ScreenParts::PathOf(shop, t->transform()), "has no background graphic");
    if (!onState) ScreenParts::Fail(shop, ScreenParts::PathOf(shop, t->transform()), "has no on-state graphic");
    BGDG = ScreenParts::Get<Image>(shop, "BGDG", background->transform());
    BGDG->gameObject()->SetActive(true);
    // The overlay stays active but fully transparent; Twinkle changes nothing but its alpha.
    BGDG->color = Color(1, 1, 1, 0);
    ItemImage = ScreenParts::On<Image>(shop, ScreenParts::FirstChild(shop, onState->transform()));
    const auto& sprites = LoadResource::Instance()->BallSpritekeyValue[itemEnum];
    // A ball without a matching sprite gets a null picture instead of an index past the end.
    ItemImage->sprite = Index < static_cast<int>(sprites.size()) ? sprites[Index] : nullptr;
    _Toggle->interactable = false;

    if (itemEnum == ShopItemEnum::Debris) {
        std::optional<int> needed = DebrisCountOf(ItemName);
        if (!needed)
            ScreenParts::Fail(shop, ScreenParts::PathOf(shop, t->transform()),
                              "belongs to the Debris ball \"" + ItemName +
                                  "\", whose name lacks the fragment number (Debris_<n>_<name>)");
        DebrisCount = *needed;
        // The label is the first child of the "Text" object, which is why Show and ShowUnLock hide
        // the label's parent and not the label itself.
        _Text = ScreenParts::On<Text>(shop, ScreenParts::FirstChild(shop, ScreenParts::Child(shop, "Text", t->transform())));
        SetText();
    }
    if (IsUnLock()) Show();
    if (GameTools::NowBall() == ItemName) Open();
}

void ShopItemScript::SetText() {
    _Text->text = std::to_string(NowDebrisCount()) + "/" + std::to_string(DebrisCount);
}

void ShopItemScript::Show() {
    ItemImage->gameObject()->SetActive(true);
    _Toggle->interactable = true;
    if (_Text) _Text->transform()->parent()->gameObject()->SetActive(false);
}

void ShopItemScript::Open() {
    GameTools::SetNowBall(ItemName);
    _Toggle->set_isOn(true);
}

void ShopItemScript::OnToggle(bool ison) {
    if (!ison) return;
    AudioManager::Instance()->Play("TouchUI");
    GameTools::SetNowBall(ItemName);
}

void ShopItemScript::UnLock() {
    SetIsUnLock(true);
    ShowUnLock();
}

// The unlocked flag must already be stored: InspectIsAllLock reads it, and closes the kind's
// bottom panel if this was the last locked ball.
void ShopItemScript::ShowUnLock() {
    AudioManager::Instance()->Play("GetBall");
    _ShopUIContent->InspectIsAllLock(_ShopItemEnum);
    if (_Text) _Text->transform()->parent()->gameObject()->SetActive(false);
}

void ShopItemScript::Get() {
    UnLock();
    Show();
    Open();
}

void ShopItemScript::AddDebris() {
    SaveAward();
    ShowAward();
}

void ShopItemScript::SaveAward() {
    if (_ShopItemEnum != ShopItemEnum::Debris) {
        SetIsUnLock(true);
        return;
    }
    // Count and unlock flag go into one transaction, so a full count is not stored without its
    // unlock. With 5 needed and 4 held, the count becomes 5 and the ball unlocks; with 3 held it
    // becomes 4 and stays locked.
    PlayerPrefs::Transaction fragment;
    const int count = GameTools::SaturatingAdd(NowDebrisCount(), 1);
    SetNowDebrisCount(count);
    if (count >= DebrisCount) SetIsUnLock(true);
    fragment.Commit();
}

// Relies on SaveAward having run. A Debris ball that is still short, say 4/5, gets only its new
// counter text and leaves at the lock check.
void ShopItemScript::ShowAward() {
    if (_Text) SetText();
    if (!IsUnLock()) return;
    ShowUnLock();
    Show();
    Open();
}

void ShopItemScript::Twinkle(ItemAction action) {
    Ref<Image> overlay(BGDG);
    auto setAlpha = [overlay](float a) {
        if (overlay) overlay->color.a = a;
    };
    Tween::Float(BGDG, BGDG->color.a, 1.0f, kBlinkHalfSeconds, setAlpha)
        .OnComplete([this, overlay, setAlpha, action = std::move(action)] {
            // If the overlay is gone at the peak of the blink, the chain stops here and the action
            // is not run.
            if (!overlay) return;
            Tween::Float(BGDG, BGDG->color.a, 0.0f, kBlinkHalfSeconds, setAlpha).OnComplete([action] {
                if (action) action();
            });
        });
}

void ShopItemScript::Twinkle(ItemAction action, bool /*Continuous*/) { AwardBlink(kAwardBlinks, std::move(action)); }

// Counts down through the callbacks: 3, 2 and 1 blink for 0.4 s apiece, then 0 shows the award
// after about 1.2 s. The action comes last, so a caller that lifts its input lock there does so
// after the ball is shown.
void ShopItemScript::AwardBlink(int left, ItemAction action) {
    if (left == 0) {
        ShowAward();
        if (action) action();
        return;
    }
    Twinkle([this, left, action = std::move(action)] { AwardBlink(left - 1, action); });
}

// A ball with no stored entry reads as 0 and so counts as locked.
bool ShopItemScript::IsUnLock() const { return PlayerPrefs::GetInt(UnLockKey(ItemName), 0) == 1; }

void ShopItemScript::SetIsUnLock(bool value) { PlayerPrefs::SetInt(UnLockKey(ItemName), value ? 1 : 0); }

int ShopItemScript::NowDebrisCount() const { return PlayerPrefs::GetInt(DebrisKey(ItemName), 0); }

void ShopItemScript::SetNowDebrisCount(int value) { PlayerPrefs::SetInt(DebrisKey(ItemName), value); }
