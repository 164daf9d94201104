/*
 * Pays out the coins of a finished bonus level and then leaves it. Both payouts take the same
 * path: the base class Close, then a count-up on the coin bar whose callback runs this class's own
 * Close, which hides the screen and closes the level.
 */
#include "screens/CoinLevelEndUI.h"

#include <string>

#include "ads/AdsCenter.h"
#include "core/AudioManager.h"
#include "core/GameTools.h"
#include "core/GlobalCanvas.h"
#include "level/OrvoSceneManager.h"
#include "platform/Button.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Text.h"
#include "screens/ScreenParts.h"
#include "screens/TopCoinUI.h"

using namespace orvo;

ORVO_REGISTER_COMPONENT(CoinLevelEndUI)

namespace {
void CountUpThen(UIBase* screen) {
    // The callback runs later and checks this reference, so it does nothing if the screen is gone
    // by then.
    Ref<UIBase> self(screen);
    if (auto* top = GlobalCanvas::Instance()->FindUI<TopCoinUI>("TopCoinUI", UILayer::Middle))
        top->SetCoinText([self] { if (self) self->Close(); });
}
}  // namespace

void CoinLevelEndUI::Init() {
    UIBase::Init();
    Coinbut = ScreenParts::Get<Button>(this, "CoinBut");
    Coinbut->onClick += [this] { OnCoinBut(); };
    AdsBut = ScreenParts::Get<Button>(this, "AdsBut");
    AdsBut->onClick += [this] { OnAdsBut(); };
    CoinText = ScreenParts::Get<Text>(this, "CoinText");
}

void CoinLevelEndUI::Open() {
    gameObject()->SetActive(true);
    CoinText->text = std::to_string(OrvoSceneManager::Instance()->AcquisitionCoin);
    UIBase::Open();
}

void CoinLevelEndUI::Close() {
    gameObject()->SetActive(false);
    OrvoSceneManager::Instance()->LevelClose(true);
    UIBase::Close();
}

void CoinLevelEndUI::OnCoinBut() {
    // The qualified call skips the override, so the object stays active and the level open until
    // the count-up ends.
    UIBase::Close();
    AudioManager::Instance()->Play("TouchUI");
    CountUpThen(this);
    GameTools::AddCoin(OrvoSceneManager::Instance()->AcquisitionCoin);
}

void CoinLevelEndUI::OnAdsBut() {
    AudioManager::Instance()->Play("TouchUI");
    Ref<CoinLevelEndUI> self(this);
    AdsCenter::Instance()->PlayReward([self] { if (self) self->adsBack(); });
}

void CoinLevelEndUI::adsBack() {
    UIBase::Close();
    CountUpThen(this);
    // With 12 coins collected this adds 5 * 12 = 60.
    GameTools::AddCoin(GameTools::SaturatingMul(kAdsMultiplier, OrvoSceneManager::Instance()->AcquisitionCoin));
}
