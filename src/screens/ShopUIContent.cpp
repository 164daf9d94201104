/*
 * Lays out the shop's pages, turns drags into page changes and plays the random award. Init
 * measures the layout, builds the items from the child pages and reports the first page to ShopUI.
 * A drag moves the content freely and its end picks a page, which then slides into place while
 * input is frozen. An award runs in a fixed order: DrawAward picks the winner, the caller saves
 * it, and ShowAward blinks over the candidates until it reaches that winner. Freeze and Unfreeze
 * bracket both the slide and the blinks.
 */
#include "screens/ShopUIContent.h"

#include <cmath>
#include <cstdlib>

#include "core/GlobalCanvas.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/HorizontalLayoutGroup.h"
#include "platform/PointerEventData.h"
#include "platform/Random.h"
#include "platform/RectTransform.h"
#include "platform/Ref.h"
#include "platform/Screen.h"
#include "platform/Toggle.h"
#include "platform/Tween.h"
#include "screens/LoadResource.h"
#include "screens/ScreenParts.h"
#include "screens/ShopUI.h"

using namespace orvo;

ORVO_REGISTER_COMPONENT(ShopUIContent)

namespace {
// Object names tie pages to kinds; ShopItemInit skips a page with any other name, so it gets no
// items.
std::optional<ShopItemEnum> KindOfPage(const std::string& name) {
    if (name == "CoinBalls") return ShopItemEnum::Coin;
    if (name == "BoxBalls") return ShopItemEnum::Box;
    if (name == "DebrisBalls") return ShopItemEnum::Debris;
    return std::nullopt;
}
}  // namespace

void ShopUIContent::Init(ShopUI* shop) {
    _ShopUI = shop;
    contentRect = ScreenParts::On<RectTransform>(shop, transform());
    itemWW = ScreenParts::On<RectTransform>(shop, ScreenParts::FirstChild(shop, transform()))->size().x;
    Vector2 corner;
    GlobalCanvas::Instance()->ScreenToLocal(
        Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())), corner);
    // Takes the x of the screen's far corner as half the visible width, which holds while the
    // canvas origin is at its centre.
    float w = corner.x * 2.0f;
    // The gap fills up what a page leaves of the view, so page plus gap equals the view width.
    // With a view of 1080 and pages of 800, the gap is 280, the side padding 140 and one page step
    // 1080.
    interval = w - itemWW;

    contentLayoutGroup = GetComponent<HorizontalLayoutGroup>();
    if (!contentLayoutGroup) ScreenParts::Fail(shop, ScreenParts::PathOf(shop, transform()), "has no HorizontalLayoutGroup");
    float padding = static_cast<float>(static_cast<int>(interval) / 2);
    contentLayoutGroup->paddingLeft = padding;
    contentLayoutGroup->paddingRight = padding;
    contentLayoutGroup->spacing = interval;

    PositionY = contentRect->anchoredPosition().y;
    contentRect->set_anchoredPosition({0, PositionY});
    float width = kContentPages * (itemWW + interval);
    contentRect->set_sizeDelta({width, kContentHeight});
    // The furthest left the content may go. In the same example the width is 6 * 1080 = 6480, so
    // MinX is 5400.
    MinX = width - w;
    // Runs after padding, spacing and size are set, so that the pages are placed by the new
    // values.
    contentLayoutGroup->Layout();

    NowItemPoint = 0;
    NowShopItemEnum = ShopItemEnum::Coin;
    // Index of the last page, used as the upper bound when paging: three pages give 2.
    ItemIndexCount = transform()->childCount() - 1;
    ShopItemInit();
    UnLockUISetValue();
    // A kind finished in an earlier run has nothing left to sell: its panel
    // goes at once rather than offering a purchase that would award nothing.
    for (ShopItemEnum kind : kShopItemKinds)
        if (ShopItemkeyValue.count(kind)) InspectIsAllLock(kind);
}

void ShopUIContent::ShopItemInit() {
    ShopItemkeyValue.clear();
    for (Transform* page : transform()->children()) {
        std::optional<ShopItemEnum> kind = KindOfPage(page->gameObject()->name());
        if (!kind) continue;
        std::vector<ShopItemScript*>& list = ShopItemkeyValue[*kind];
        list.clear();
        const std::vector<std::string> names = LoadResource::Instance()->BallNamekeyValue[*kind];
        int idx = 0;
        for (Transform* child : page->children()) {
            // Children and catalogue names are paired by position, so an extra child has no name
            // and stops the set-up. Surplus names are simply not used.
            if (idx >= static_cast<int>(names.size()))
                ScreenParts::Fail(_ShopUI, ScreenParts::PathOf(_ShopUI, child),
                                  "is item " + std::to_string(idx + 1) + " of a page whose catalogue folder \"" +
                                      LoadResource::FolderOf(*kind) + "\" has only " + std::to_string(names.size()) +
                                      " pictures");
            auto item = std::make_unique<ShopItemScript>();
            item->Init(*kind, ScreenParts::On<Toggle>(_ShopUI, child), names[idx], idx, this);
            // The plain pointer is taken before ownership moves to items_. It stays valid as
            // items_ grows, because only the unique_ptr is moved and not the item.
            list.push_back(item.get());
            items_.push_back(std::move(item));
            ++idx;
        }
    }
}

Vector2 ShopUIContent::CanvasPoint(const PointerEventData& e) {
    Vector2 p;
    GlobalCanvas::Instance()->ScreenToLocal(e.position, p);
    return p;
}

void ShopUIContent::OnBeginDrag(PointerEventData& e) {
    if (!IsTouch) return;
    // Keeps the distance between pointer and content, so the content doesn't jump when grabbed.
    // Pointer at 100 and content at -1080 give 1180; when the pointer reaches 40, OnDrag puts the
    // content at 40 - 1180 = -1140.
    oldPos = CanvasPoint(e) - contentRect->anchoredPosition();
    StartX = contentRect->anchoredPosition().x;
}

void ShopUIContent::OnDrag(PointerEventData& e) {
    if (!IsTouch) return;
    Vector2 p = CanvasPoint(e);
    float x = std::clamp(p.x - oldPos.x, -MinX, 0.0f);
    contentRect->set_anchoredPosition({x, PositionY});
}

void ShopUIContent::OnEndDrag(PointerEventData&) {
    if (!IsTouch) return;
    float moved = contentRect->anchoredPosition().x - StartX;
    int d = static_cast<int>(std::trunc(moved));
    // A move of up to 20 units either way snaps back, and 20.9 still does because the fraction is
    // cut off. Beyond that, a drag to the left (negative) goes to the next page and one to the
    // right to the previous page.
    if (static_cast<float>(std::abs(d)) <= MinMoveTouchPos) MoveToNowItem();
    else SetNowItemPoint(d > 0 ? -1 : 1);
}

void ShopUIContent::SetNowItemPoint(int v) {
    // At the first or last page the clamp keeps the index, and the content just slides back.
    NowItemPoint = std::clamp(NowItemPoint + v, 0, ItemIndexCount);
    // The index is cast straight to the kind, so the page order in the template must match the
    // enum values.
    NowShopItemEnum = static_cast<ShopItemEnum>(NowItemPoint);
    MoveToNowItem();
    UnLockUISetValue();
}

void ShopUIContent::MoveToNowItem() {
    float target = -(itemWW + interval) * static_cast<float>(NowItemPoint);
    // Constant speed, so the time depends on the distance: from -1140 to page 2 at -2160 is 1020
    // units, or 1.7 s at 600 units per second.
    float duration = std::fabs(contentRect->anchoredPosition().x - target) / moveSpeen;
    // Already in place: no tween is started and input is not frozen.
    if (duration == 0) return;
    Freeze();
    Ref<ShopUIContent> self(this);
    Tween::AnchorPosX(contentRect, target, duration).OnComplete([self] {
        if (self) self->Unfreeze();
    });
}

void ShopUIContent::UnLockUISetValue() { _ShopUI->SetNowGood(NowShopItemEnum); }

void ShopUIContent::Freeze() {
    // A plain flag, not a counter: a single Unfreeze lifts it however often Freeze was called.
    IsTouch = false;
    _ShopUI->SetTriggerVisible(false);
}

void ShopUIContent::Unfreeze() {
    _ShopUI->SetTriggerVisible(true);
    IsTouch = true;
}

std::vector<ShopItemScript*> ShopUIContent::LockedItems(ShopItemEnum kind) const {
    std::vector<ShopItemScript*> out;
    for (ShopItemScript* item : items(kind))
        if (!item->IsUnLock()) out.push_back(item);
    return out;
}

const std::vector<ShopItemScript*>& ShopUIContent::items(ShopItemEnum kind) const {
    // The shared empty list lets the method return a reference for a kind without a page, and
    // find() leaves the map unchanged where operator[] would add an entry.
    static const std::vector<ShopItemScript*> none;
    auto it = ShopItemkeyValue.find(kind);
    return it == ShopItemkeyValue.end() ? none : it->second;
}

void ShopUIContent::ShopItemRemGet(ShopItemEnum kind) {
    ShopItemScript* winner = DrawAward(kind);
    if (!winner) return;
    winner->SaveAward();
    ShowAward();
}

ShopItemScript* ShopUIContent::DrawAward(ShopItemEnum kind) {
    // Candidates are captured before the award is saved, so the winner is still among them during
    // the blinks. A new draw replaces both the candidates and the winner.
    awardCandidates_ = LockedItems(kind);
    awardWinner_ = awardCandidates_.empty()
                       ? nullptr
                       : awardCandidates_[Random::Range(0, static_cast<int>(awardCandidates_.size()))];
    return awardWinner_;
}

void ShopUIContent::ShowAward() {
    if (!awardWinner_) return;
    Freeze();
    // With one ball left there is nothing to choose between, so the search blinks are skipped.
    if (awardCandidates_.size() == 1) {
        Ref<ShopUIContent> self(this);
        awardWinner_->Twinkle([self] { if (self) self->Unfreeze(); }, true);
        return;
    }
    RamCount = 0;
    RamDontlockTwinkle(awardCandidates_);
}

void ShopUIContent::RamDontlockTwinkle(const std::vector<ShopItemScript*>& candidates) {
    RamCount += 1;
    Ref<ShopUIContent> self(this);
    // Counts 1 to 4 blink random candidates, which may repeat or hit the winner early; count 5
    // goes to the winner and its three award blinks. At 0.4 s a blink, that is about 1.6 s and
    // then 1.2 s.
    if (RamCount == kPreBlinks + 1 && awardWinner_) {
        // The winner was drawn (and saved) before the blinks began.
        awardWinner_->Twinkle([self] { if (self) self->Unfreeze(); }, true);
        return;
    }
    ShopItemScript* pick = candidates[Random::Range(0, static_cast<int>(candidates.size()))];
    pick->Twinkle([self, candidates] {
        if (self) self->RamDontlockTwinkle(candidates);
    });
}

// A kind without items also counts as fully unlocked and loses its panel, which is why Init asks
// only about kinds that have a page.
bool ShopUIContent::InspectIsAllLock(ShopItemEnum kind) {
    for (ShopItemScript* item : items(kind))
        if (!item->IsUnLock()) return false;
    _ShopUI->CloseButDown(kind);
    return true;
}

std::optional<std::string> ShopUIContent::GetBoxBall() {
    if (InspectIsAllLock(ShopItemEnum::Box)) return std::nullopt;
    std::vector<ShopItemScript*>& list = ShopItemkeyValue[ShopItemEnum::Box];
    // The check above guarantees at least one locked ball, so the loop ends before the list runs
    // empty. Dropping unlocked entries leaves the locked ones equally likely, and the dropped
    // items themselves live on in items_.
    while (true) {
        int index = Random::Range(0, static_cast<int>(list.size()));
        if (!list[index]->IsUnLock()) return list[index]->itemName();
        list.erase(list.begin() + index);
    }
}

void ShopUIContent::UnlockBoxBoll(const std::string& name) {
    // Get stores the unlock, shows the ball and selects it. A name that is not in the list changes
    // nothing.
    for (ShopItemScript* item : items(ShopItemEnum::Box))
        if (item->itemName() == name) item->Get();
}
