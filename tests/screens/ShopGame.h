#pragma once
// The real game at its start screen with helpers for the ball shop and its
// pages: opening the shop through its button, dragging the pages by exact
// canvas distances, and watching the items' blinks frame by frame.
#include <string>
#include <vector>

#include "ScreenGame.h"
#include "core/GameTools.h"
#include "platform/CanvasGroup.h"
#include "platform/Image.h"
#include "platform/PlayerPrefs.h"
#include "platform/PointerEventData.h"
#include "platform/RectTransform.h"
#include "screens/ShopItemScript.h"
#include "screens/ShopUI.h"
#include "screens/ShopUIContent.h"

class ShopGame : public ScreenGame {
public:
    ShopUI* shop() { return Screen<ShopUI>("ShopUI"); }
    ShopUIContent* pages() { return shop()->pages(); }

    // From a fresh launch: the start screen, then its shop button.
    void OpenShop() {
        LaunchToStart();
        touch.Tap(start()->shopButton());
    }

    static void Unlock(const std::string& name) { orvo::PlayerPrefs::SetInt(ShopItemScript::UnLockKey(name), 1); }
    static bool IsUnlocked(const std::string& name) {
        return orvo::PlayerPrefs::GetInt(ShopItemScript::UnLockKey(name), 0) == 1;
    }

    // A drag over the pages that moves the pointer by dx screen pixels (the
    // canvas is 1:1 at 720 x 1280), delivered to the page list's handlers.
    void Drag(float dx) {
        orvo::PointerEventData e;
        e.position = {400, 600};
        pages()->OnBeginDrag(e);
        e.position.x += dx;
        pages()->OnDrag(e);
        pages()->OnEndDrag(e);
    }
    // Lets a page tween run out (the longest, from a drag to the content's
    // far end, takes 4.8 s).
    void Settle() { fx.game.Seconds(5.0); }
    float ContentX() { return pages()->content()->anchoredPosition().x; }
    float PageX(int page) { return -(pages()->pageWidth() + pages()->pageInterval()) * static_cast<float>(page); }
    void GoToPage(int page) {
        pages()->SetNowItemPoint(page - pages()->nowItemPoint());
        Settle();
    }
    bool ShopTakesInput() { return shop()->inputGroup()->interactable && shop()->inputGroup()->blocksRaycasts; }

    ShopItemScript* Item(ShopItemEnum kind, const std::string& name) {
        for (ShopItemScript* item : pages()->items(kind))
            if (item->itemName() == name) return item;
        return nullptr;
    }
    std::vector<ShopItemScript*> AllItems(ShopItemEnum kind) { return pages()->items(kind); }

    // The blink peaks (overlay alpha reaching 1) of the kind's items, frame by
    // frame, for `seconds` of game time.
    struct Peak {
        std::string item;
        double time;
    };
    std::vector<Peak> WatchBlinks(ShopItemEnum kind, double seconds) {
        std::vector<Peak> peaks;
        std::vector<ShopItemScript*> items = AllItems(kind);
        std::vector<bool> lit(items.size(), false);
        double t = 0;
        while (t < seconds) {
            fx.game.Frames(1);
            t += 1.0 / 60.0;
            for (size_t i = 0; i < items.size(); ++i) {
                bool now = items[i]->blinkOverlay()->color.a >= 0.999f;
                if (now && !lit[i]) peaks.push_back({items[i]->itemName(), t});
                lit[i] = now;
            }
        }
        return peaks;
    }
};
