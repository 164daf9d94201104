/*
 * Drives one chest from setup to opening. An OnStart overload chooses the prize and closes the
 * chest through StartBox; a press then leads to OnOpenBox, which reports to the owning screen,
 * grants the prize and takes a key.
 */
#include "screens/RanBoxItemScript.h"

#include "core/AudioManager.h"
#include "core/GameTools.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/PlayerPrefs.h"
#include "platform/SkeletonGraphic.h"
#include "platform/Text.h"
#include "screens/LoadResource.h"
#include "screens/RanBoxUI.h"
#include "screens/ScreenParts.h"
#include "screens/ShopUIContent.h"

using namespace orvo;

// The click handler captures this object's address, so the object must not be moved or copied in
// its place; the screen holds it through a unique_ptr.
RanBoxItemScript::RanBoxItemScript(Transform* item, RanBoxUI* ranBoxUI) : Item(item), _RanBoxUI(ranBoxUI) {
    But = ScreenParts::Get<Button>(ranBoxUI, "Button", item);
    // A chest opens once: its button goes with the press, before anything
    // else can reach it, and comes back when the chests are set up again.
    But->onClick += [this] {
        But->gameObject()->SetActive(false);
        OnOpenBox();
    };
    Box = ScreenParts::Get<SkeletonGraphic>(ranBoxUI, "Box", item);
    Coin = ScreenParts::Child(ranBoxUI, "Award/Coin", item);
    // The result is dropped on purpose: the call makes a missing Text show up here, as a content
    // fault, and not in OnStart, which uses the component without a check.
    ScreenParts::On<Text>(ranBoxUI, ScreenParts::FirstChild(ranBoxUI, Coin));
    Ball = ScreenParts::Child(ranBoxUI, "Award/Ball", item);
    ScreenParts::On<Image>(ranBoxUI, Ball);
}

void RanBoxItemScript::OnStart(int coin) {
    // BallName may still hold the ball of an earlier visit; OnOpenBox goes by this flag alone.
    isBall_ = false;
    _coin = coin;
    Coin->gameObject()->SetActive(true);
    Ball->gameObject()->SetActive(false);
    StartBox();
    Coin->GetChild(0)->gameObject()->GetComponent<Text>()->text = std::to_string(coin);
}

void RanBoxItemScript::OnStart(const std::string& name) {
    isBall_ = true;
    BallName = name;
    Ball->gameObject()->SetActive(true);
    Coin->gameObject()->SetActive(false);
    StartBox();
    Ball->gameObject()->GetComponent<Image>()->sprite = LoadResource::Instance()->GetBallSprite(ShopItemEnum::Box, name);
}

void RanBoxItemScript::StartBox() {
    But->gameObject()->SetActive(true);
    Box->SetAnimation(0, "idle1", true);
}

void RanBoxItemScript::OnOpenBox() {
    AudioManager::Instance()->Play("TouchUI");
    // Counted before the prize is granted, so the press that ends a turn has already locked the
    // grid by then.
    _RanBoxUI->AddOpenCount();
    Box->SetAnimation(0, "fire1", false);
    // The key and the prize it opens are saved together.
    PlayerPrefs::Transaction opening;
    if (isBall_) {
        _RanBoxUI->OpenNewBall();
        if (ShopUIContent* pages = _RanBoxUI->ShopPages()) pages->UnlockBoxBoll(BallName);
    } else {
        GameTools::AddCoin(_coin);
    }
    // Both branches arrive here, so a coin chest and the ball chest cost the same: 3 keys become
    // 2.
    GameTools::SetKeyCount(GameTools::SaturatingAdd(GameTools::KeyCount(), -1));
    opening.Commit();
}
