/*
 * Runs the splash as one chain: Open starts the emblem tweens, the last of them calls Close, and
 * Close hands over to the start screen before it considers an advert.
 */
#include "screens/BootScreenUI.h"

#include "ads/AdsController.h"
#include "core/GlobalCanvas.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/PlayerPrefs.h"
#include "platform/Tween.h"
#include "screens/ScreenParts.h"

using namespace orvo;

ORVO_REGISTER_COMPONENT(BootScreenUI)

void BootScreenUI::Init() {
    TRM = ScreenParts::FirstChild(this, transform());
    UIBase::Init();
}

void BootScreenUI::Open() {
    gameObject()->SetActive(true);
    // Each tween starts from the completion of the one before, so the chain takes 4 * 0.8 = 3.2 s
    // before Close runs.
    Tween::Scale(TRM, kPulseScale, kPulseSeconds).OnComplete([this] {
        Tween::Scale(TRM, 1.0f, kPulseSeconds).OnComplete([this] {
            Tween::Scale(TRM, kPulseScale, kPulseSeconds).OnComplete([this] {
                Tween::Scale(TRM, 1.0f, kPulseSeconds).OnComplete([this] { Close(); });
            });
        });
    });
    UIBase::Open();
}

void BootScreenUI::Close() {
    gameObject()->SetActive(false);
    GlobalCanvas::Instance()->OpenUI("StartUI", UILayer::Middle);
    PlayOpenAds();
    UIBase::Close();
}

void BootScreenUI::PlayOpenAds() {
    // A missing key reads as 1: the first launch stores 0 and returns, later ones read 0 and reach
    // the advert.
    if (PlayerPrefs::GetInt("IsOnceOpenGame", 1) == 1) {
        PlayerPrefs::SetInt("IsOnceOpenGame", 0);
        return;
    }
    AdsController::Instance()->Play("interstitial");
}
