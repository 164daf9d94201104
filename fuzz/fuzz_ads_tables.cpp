// The advert tables that `orvo --rebuild-ads` reads (tab-separated, one
// placement a row): any text either rebuilds into placements whose units are
// in waterfall order and that the tool can write out as AdsData.json, or
// fails with a ContentError.
#include <cstdlib>

#include "FuzzSetup.h"
#include "ads/AdsDataRebuild.h"
#include "platform/ContentError.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSetup::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = FuzzSetup::Text(data, size);
    // What the tool names as not read is the text after the last line break.
    if (const auto unread = AdsDataRebuild::FindUnreadText(text)) {
        if (unread->text.empty() || unread->text.find('\n') != std::string::npos || !text.ends_with(unread->text))
            std::abort();
    }
    AdsData ads;
    try {
        AdsDataRebuild::RebuildFromText("AdvertisementData_AppLovinMax_Android", text, ads.AndroidAppLovinMax);
    } catch (const orvo::ContentError&) {
        return 0;
    }
    for (const AdsInfo& info : ads.AndroidAppLovinMax) {
        for (size_t i = 0; i < info.AdsIDJsons.size(); ++i) {
            if (info.AdsIDJsons[i].ad_order < 0) std::abort();
            if (i > 0 && info.AdsIDJsons[i].ad_order <= info.AdsIDJsons[i - 1].ad_order) std::abort();
        }
    }
    // What the tool writes: a rebuilt list must always make a record.
    (void)AdsDataRebuild::ToJson(ads).dump(2);
    return 0;
}
