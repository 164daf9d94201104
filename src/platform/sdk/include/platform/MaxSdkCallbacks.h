#pragma once
// The mediation SDK's global events. Every event carries the advert unit's
// identifier; all of them are raised on the main thread (the stand-in SDK
// posts them through the engine's dispatcher).
#include <string>

#include "platform/MaxSdkConfiguration.h"
#include "platform/MaxSdkEvent.h"
#include "platform/MaxSdkReward.h"

namespace orvo {

class MaxSdkCallbacks {
public:
    using UnitEvent = MaxSdkEvent<const std::string&>;
    using UnitErrorEvent = MaxSdkEvent<const std::string&, int>;

    // The events of the running engine's SDK. Without an engine, a detached
    // set that is never raised (so that late removals are harmless).
    static MaxSdkCallbacks& Instance();

    MaxSdkEvent<const MaxSdkConfiguration&> OnSdkInitializedEvent;

    UnitEvent OnRewardedAdLoadedEvent;
    UnitErrorEvent OnRewardedAdLoadFailedEvent;       // error code
    UnitErrorEvent OnRewardedAdFailedToDisplayEvent;  // error code
    UnitEvent OnRewardedAdHiddenEvent;                // closed by the user
    MaxSdkEvent<const std::string&, const MaxSdkReward&> OnRewardedAdReceivedRewardEvent;

    UnitEvent OnInterstitialLoadedEvent;
    UnitErrorEvent OnInterstitialLoadFailedEvent;
    UnitErrorEvent OnInterstitialAdFailedToDisplayEvent;
    UnitEvent OnInterstitialHiddenEvent;
};

}  // namespace orvo
