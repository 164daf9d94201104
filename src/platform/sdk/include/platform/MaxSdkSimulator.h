#pragma once
// The stand-in for the advert mediation SDK on machines without one: the
// operations of MaxSdk and the events of MaxSdkCallbacks, with the
// behaviour of each advert unit taken from a MaxSdkSimulatorConfig (the file
// named by the setting "ads_config", else built-in defaults).
//
// Every result is delivered later, on the main thread, through the engine's
// dispatcher, as the game requires of the real SDK. Loads and shows take
// real frame time (unscaled frame deltas): a show of 3 s ends after 180
// frames of 1/60 s whatever the time scale, which the SDK never touches.
//
// One per engine (Engine::GetOrCreateSystem), created on first use.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Color.h"
#include "platform/EngineSystem.h"
#include "platform/MaxSdk.h"
#include "platform/MaxSdkCallbacks.h"
#include "platform/MaxSdkSimulatorConfig.h"

namespace orvo {

enum class MaxSdkAdKind { Rewarded, Interstitial };

class MaxSdkSimulator : public EngineSystem {
public:
    enum class UnitState { Idle, Loading, Ready, Showing };

    static constexpr int kNoFillErrorCode = 204;
    static constexpr int kDisplayFailedErrorCode = -4205;
    static constexpr int kAlreadyShowingErrorCode = -23;

    struct Banner {
        std::string id;
        MaxSdk::BannerPosition position = MaxSdk::BannerPosition::BottomCenter;
        std::map<std::string, std::string> extraParameters;
        Color backgroundColor = Color::clear();
        bool shown = false;
    };

    struct ShownAd {
        MaxSdkAdKind kind = MaxSdkAdKind::Rewarded;
        std::string id;
        MaxSdkShowOutcome outcome = MaxSdkShowOutcome::Watched;
        double elapsed = 0;   // seconds on screen so far
        double duration = 0;  // when it ends by itself
    };

    MaxSdkSimulator();

    // The running engine's SDK, created on first use; null without an engine.
    static MaxSdkSimulator* Current();

    void Configure(MaxSdkSimulatorConfig config) { config_ = std::move(config); }
    const MaxSdkSimulatorConfig& config() const { return config_; }
    MaxSdkCallbacks& callbacks() { return callbacks_; }

    // --- the SDK's operations (through MaxSdk) ---
    void SetSdkKey(const std::string& sdkKey);
    void InitializeSdk();
    bool IsInitialized() const { return initialized_; }
    void ShowMediationDebugger();

    void LoadAd(MaxSdkAdKind kind, const std::string& id);
    bool IsReady(MaxSdkAdKind kind, const std::string& id) const;
    void ShowAd(MaxSdkAdKind kind, const std::string& id);

    void CreateBanner(const std::string& id, MaxSdk::BannerPosition position);
    void SetBannerExtraParameter(const std::string& id, const std::string& key, const std::string& value);
    void SetBannerBackgroundColor(const std::string& id, const Color& color);
    void ShowBanner(const std::string& id);
    void HideBanner(const std::string& id);

    // The player closes the advert on screen (the close button): it ends
    // now, without a reward.
    void CloseShownAd();

    // --- inspection (overlay, debugger, tests) ---
    bool HasSdkKey() const { return !sdkKey_.empty(); }
    UnitState StateOf(MaxSdkAdKind kind, const std::string& id) const;
    // Load requests accepted for the unit so far.
    int LoadRequests(MaxSdkAdKind kind, const std::string& id) const;
    const std::optional<ShownAd>& shownAd() const { return shown_; }
    const Banner* FindBanner(const std::string& id) const;
    const std::vector<Banner>& banners() const { return banners_; }
    // One line: every unit the game has used, with its state.
    std::string DebuggerListing() const;

    static const char* KindName(MaxSdkAdKind kind);
    static const char* StateName(UnitState state);

    void OnFrameBegin() override;
    void OnFrameEnd() override;

private:
    struct Unit {
        UnitState state = UnitState::Idle;
        double remaining = 0;  // of the load under way
        int loads = 0;
    };
    using UnitKey = std::pair<MaxSdkAdKind, std::string>;

    static void Post(std::function<void()> event);
    void FinishLoad(MaxSdkAdKind kind, const std::string& id, Unit& unit);
    void FinishShow(bool watchedToTheEnd);
    void RaiseLoaded(MaxSdkAdKind kind, const std::string& id);
    void RaiseLoadFailed(MaxSdkAdKind kind, const std::string& id, int errorCode);
    void RaiseFailedToDisplay(MaxSdkAdKind kind, const std::string& id, int errorCode);
    void RaiseHidden(MaxSdkAdKind kind, const std::string& id);
    Banner* BannerFor(const std::string& id);

    MaxSdkSimulatorConfig config_;
    MaxSdkCallbacks callbacks_;
    std::string sdkKey_;  // never logged
    bool initializing_ = false;
    bool initialized_ = false;
    double initRemaining_ = 0;
    std::map<UnitKey, Unit> units_;
    std::vector<Banner> banners_;
    std::optional<ShownAd> shown_;
    bool debuggerPending_ = false;
};

}  // namespace orvo
