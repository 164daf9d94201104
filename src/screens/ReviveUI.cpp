/*
 * Offers two ways out of a lost level, and both close the level before hiding the screen. They
 * differ in the flag given to LevelClose: true to move on, false to play the level again.
 */
#include "screens/ReviveUI.h"

#include "ads/AdsCenter.h"
#include "core/AudioManager.h"
#include "level/OrvoSceneManager.h"
#include "platform/Button.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "screens/ScreenParts.h"

using namespace orvo;

ORVO_REGISTER_COMPONENT(ReviveUI)

void ReviveUI::Init() {
    UIBase::Init();
    SkipBut = ScreenParts::Get<Button>(this, "SkipBut");
    SkipBut->onClick += [this] { OnSkipBut(); };
    RetryBut = ScreenParts::Get<Button>(this, "RetryBut");
    RetryBut->onClick += [this] { OnRetryBut(); };
}

void ReviveUI::Open() {
    AudioManager::Instance()->Play("Lose");
    gameObject()->SetActive(true);
    UIBase::Open();
}

void ReviveUI::Close() {
    gameObject()->SetActive(false);
    UIBase::Close();
}

void ReviveUI::OnSkipBut() {
    AudioManager::Instance()->Play("TouchUI");
    Ref<ReviveUI> self(this);
    // The level is closed only inside the reward callback; until that runs, the screen stays open
    // and retry remains possible.
    AdsCenter::Instance()->PlayReward([self] {
        if (!self) return;
        OrvoSceneManager::Instance()->LevelClose(true);
        self->Close();
    });
}

void ReviveUI::OnRetryBut() {
    AudioManager::Instance()->Play("TouchUI");
    // No advert is involved here, so the level closes at once.
    OrvoSceneManager::Instance()->LevelClose(false);
    Close();
}
