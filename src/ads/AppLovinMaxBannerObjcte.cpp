/*
 * Creates, configures and shows the banner in one pass, then hides the placeholder.
 */
#include "ads/AppLovinMaxBannerObjcte.h"

#include "ads/AdsController.h"
#include "platform/Color.h"
#include "platform/GameObject.h"
#include "platform/MaxSdk.h"

using namespace orvo;

void AppLovinMaxBannerObjcte::RequestBanner() {
    MaxSdk::CreateBanner(ID, MaxSdk::BannerPosition::BottomCenter);
    MaxSdk::SetBannerExtraParameter(ID, "adaptive_banner", "true");
    MaxSdk::SetBannerBackgroundColor(ID, Color(0.0f, 0.0f, 0.0f, 1.0f));
    MaxSdk::ShowBanner(ID);
    // The reference may yield null, in which case there is nothing to hide.
    if (GameObject* placeholder = AdsController::Instance()->BannerImage.get()) placeholder->SetActive(false);
}
