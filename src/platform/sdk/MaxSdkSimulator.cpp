/*
 * Imitates an advert SDK in-process, with timers and configured outcomes in place of a network. A
 * full-screen unit goes from idle to loading, ready, showing and back to idle; LoadAd and ShowAd
 * start the steps, and OnFrameBegin ends them when their time is up. At most one such advert is
 * shown at a time, held in shown_. Results reach the game as events posted to the engine's
 * dispatcher, after the state has changed. Banners are a plain list of settings without timers or
 * events.
 */
#include "platform/MaxSdkSimulator.h"

#include <cstdio>

#include "platform/AppSettings.h"
#include "platform/ContentError.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace orvo {

namespace {
constexpr const char* kPrefix = "MaxSdk (simulated): ";
// A key of another length only causes a warning in InitializeSdk.
constexpr size_t kSdkKeyLength = 86;
// Frame deltas of 1/60 s do not add up to round seconds exactly.
constexpr double kTimeEpsilon = 1e-6;

// %g drops trailing zeros: 5.0 gives "5 s" and 2.5 gives "2.5 s".
std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", s);
    return text;
}

std::string UnitText(MaxSdkAdKind kind, const std::string& id) {
    return std::string(MaxSdkSimulator::KindName(kind)) + " " + id;
}
}  // namespace

// config_ is assigned only after LoadFile returns, so a ContentError leaves the built-in behaviour
// whole. Without the setting that behaviour is used silently.
MaxSdkSimulator::MaxSdkSimulator() {
    const std::string file = AppSettings::Get("ads_config");
    if (file.empty()) return;
    try {
        config_ = MaxSdkSimulatorConfig::LoadFile(file);
        Log::Info("{}advert behaviour from {}", kPrefix, file);
    } catch (const ContentError& e) {
        Log::Error("{}advert config not used, built-in behaviour instead: {}", kPrefix, e.what());
    }
}

// Creates the simulator on first use; null only when no engine is running, which callers outside
// an engine's life must check.
MaxSdkSimulator* MaxSdkSimulator::Current() {
    Engine* engine = Engine::Current();
    return engine ? engine->GetOrCreateSystem<MaxSdkSimulator>() : nullptr;
}

const char* MaxSdkSimulator::KindName(MaxSdkAdKind kind) {
    return kind == MaxSdkAdKind::Rewarded ? "rewarded" : "interstitial";
}

const char* MaxSdkSimulator::StateName(UnitState state) {
    switch (state) {
        case UnitState::Idle: return "idle";
        case UnitState::Loading: return "loading";
        case UnitState::Ready: return "ready";
        case UnitState::Showing: return "showing";
    }
    return "?";
}

// Events go through the dispatcher, not straight to the handlers, so simulator code is not
// re-entered halfway through a change. Callers capture the id by value because the reference they
// were given may be gone when the event runs.
void MaxSdkSimulator::Post(std::function<void()> event) { Engine::Current()->dispatcher().Post(std::move(event)); }

// --- start-up --------------------------------------------------------------

void MaxSdkSimulator::SetSdkKey(const std::string& sdkKey) { sdkKey_ = sdkKey; }

void MaxSdkSimulator::InitializeSdk() {
    // A repeated call starts no second timer and raises no second event.
    if (initializing_ || initialized_) {
        Log::Info("{}already initialised", kPrefix);
        return;
    }
    if (sdkKey_.empty()) {
        Log::Warning("{}the SDK key is not configured (setting max_sdk_key, environment ORVO_MAX_SDK_KEY); starting "
                     "the simulator anyway", kPrefix);
    } else if (sdkKey_.size() != kSdkKeyLength) {
        Log::Warning("{}the configured SDK key is not 86 characters long", kPrefix);
    }
    // Even with init_seconds at 0, the SDK becomes initialised only in the next OnFrameBegin,
    // which also posts the event.
    initializing_ = true;
    initRemaining_ = config_.init_seconds;
    Log::Info("{}initialising", kPrefix);
}

// Only a request: OnFrameEnd writes the listing, once however often this was called in the frame.
void MaxSdkSimulator::ShowMediationDebugger() { debuggerPending_ = true; }

// --- full-screen adverts ------------------------------------------------------

MaxSdkSimulator::UnitState MaxSdkSimulator::StateOf(MaxSdkAdKind kind, const std::string& id) const {
    // Looks up with find, since operator[] would add a unit that was merely asked about, and the
    // debugger listing would then show it.
    auto it = units_.find({kind, id});
    return it == units_.end() ? UnitState::Idle : it->second.state;
}

int MaxSdkSimulator::LoadRequests(MaxSdkAdKind kind, const std::string& id) const {
    auto it = units_.find({kind, id});
    return it == units_.end() ? 0 : it->second.loads;
}

bool MaxSdkSimulator::IsReady(MaxSdkAdKind kind, const std::string& id) const {
    return StateOf(kind, id) == UnitState::Ready;
}

// Loading before initialisation is only warned about and then goes ahead. Requests made while the
// unit is loading or on screen are dropped, without an event and without being counted in `loads`.
void MaxSdkSimulator::LoadAd(MaxSdkAdKind kind, const std::string& id) {
    if (!initialized_) Log::Warning("{}load of {} before the SDK is initialised", kPrefix, UnitText(kind, id));
    Unit& unit = units_[{kind, id}];
    switch (unit.state) {
        case UnitState::Loading:
            Log::Info("{}{} is already loading", kPrefix, UnitText(kind, id));
            return;
        case UnitState::Showing:
            Log::Info("{}{} is on screen; load ignored", kPrefix, UnitText(kind, id));
            return;
        // The advert in hand is kept and the loaded event is posted again, so a caller waiting for
        // it still gets an answer.
        case UnitState::Ready:
            unit.loads += 1;
            Post([this, kind, id] { RaiseLoaded(kind, id); });
            return;
        case UnitState::Idle:
            unit.loads += 1;
            unit.state = UnitState::Loading;
            unit.remaining = config_.For(id).load_seconds;
            Log::Info("{}loading {}", kPrefix, UnitText(kind, id));
            return;
    }
}

// The state is set before the event is posted, so a handler that asks IsReady sees the outcome.
// Without fill the unit is idle again and the next LoadAd starts afresh.
void MaxSdkSimulator::FinishLoad(MaxSdkAdKind kind, const std::string& id, Unit& unit) {
    if (config_.For(id).fill) {
        unit.state = UnitState::Ready;
        Log::Info("{}{} loaded", kPrefix, UnitText(kind, id));
        Post([this, kind, id] { RaiseLoaded(kind, id); });
    } else {
        unit.state = UnitState::Idle;
        Log::Info("{}{} has no fill", kPrefix, UnitText(kind, id));
        Post([this, kind, id] { RaiseLoadFailed(kind, id, kNoFillErrorCode); });
    }
}

void MaxSdkSimulator::ShowAd(MaxSdkAdKind kind, const std::string& id) {
    auto it = units_.find({kind, id});
    // A unit that is not ready gets a warning but no event, so callers should ask IsReady first.
    if (it == units_.end() || it->second.state != UnitState::Ready) {
        Log::Warning("{}show of {}, which is not ready; nothing shown", kPrefix, UnitText(kind, id));
        return;
    }
    // The refused unit stays ready and can be shown later without another load.
    if (shown_) {
        Post([this, kind, id] { RaiseFailedToDisplay(kind, id, kAlreadyShowingErrorCode); });
        return;
    }
    const MaxSdkUnitConfig& behaviour = config_.For(id);
    if (behaviour.show == MaxSdkShowOutcome::FailsToDisplay) {
        // A failed display uses up the loaded advert; the unit must be loaded again.
        it->second.state = UnitState::Idle;
        Log::Info("{}{} failed to display", kPrefix, UnitText(kind, id));
        Post([this, kind, id] { RaiseFailedToDisplay(kind, id, kDisplayFailedErrorCode); });
        return;
    }
    it->second.state = UnitState::Showing;
    ShownAd shown;
    shown.kind = kind;
    shown.id = id;
    shown.outcome = behaviour.show;
    // With show_seconds 30 and close_seconds 5, a watched advert ends after 30 s and one closed
    // early after 5 s, the latter without a reward.
    shown.duration = behaviour.show == MaxSdkShowOutcome::Watched ? behaviour.show_seconds : behaviour.close_seconds;
    shown_ = shown;
    Log::Info("{}showing {} ({}, {})", kPrefix, UnitText(kind, id), MaxSdkUnitConfig::OutcomeName(behaviour.show),
              Seconds(shown.duration));
}

// Closing by hand counts as not watched, so no reward is given even when the configured outcome is
// Watched. Does nothing when no advert is up.
void MaxSdkSimulator::CloseShownAd() {
    if (shown_) FinishShow(false);
}

// Needs shown_ to be set. It is copied and cleared first, and the unit made idle, so handlers can
// already load or show the next advert.
void MaxSdkSimulator::FinishShow(bool watchedToTheEnd) {
    const ShownAd shown = *shown_;
    shown_.reset();
    units_[{shown.kind, shown.id}].state = UnitState::Idle;
    const MaxSdkAdKind kind = shown.kind;
    const std::string id = shown.id;
    if (watchedToTheEnd && kind == MaxSdkAdKind::Rewarded) {
        Log::Info("{}{} watched to the end; reward granted", kPrefix, UnitText(kind, id));
        // Posted ahead of the hidden event, which follows for both kinds and both endings.
        Post([this, id] { callbacks_.OnRewardedAdReceivedRewardEvent.Invoke(id, MaxSdkReward{"reward", 1}); });
    } else {
        Log::Info("{}{}{}", kPrefix, UnitText(kind, id), watchedToTheEnd ? " watched to the end" : " closed early");
    }
    Post([this, kind, id] { RaiseHidden(kind, id); });
}

void MaxSdkSimulator::RaiseLoaded(MaxSdkAdKind kind, const std::string& id) {
    if (kind == MaxSdkAdKind::Rewarded) callbacks_.OnRewardedAdLoadedEvent.Invoke(id);
    else callbacks_.OnInterstitialLoadedEvent.Invoke(id);
}

void MaxSdkSimulator::RaiseLoadFailed(MaxSdkAdKind kind, const std::string& id, int errorCode) {
    if (kind == MaxSdkAdKind::Rewarded) callbacks_.OnRewardedAdLoadFailedEvent.Invoke(id, errorCode);
    else callbacks_.OnInterstitialLoadFailedEvent.Invoke(id, errorCode);
}

void MaxSdkSimulator::RaiseFailedToDisplay(MaxSdkAdKind kind, const std::string& id, int errorCode) {
    if (kind == MaxSdkAdKind::Rewarded) callbacks_.OnRewardedAdFailedToDisplayEvent.Invoke(id, errorCode);
    else callbacks_.OnInterstitialAdFailedToDisplayEvent.Invoke(id, errorCode);
}

void MaxSdkSimulator::RaiseHidden(MaxSdkAdKind kind, const std::string& id) {
    if (kind == MaxSdkAdKind::Rewarded) callbacks_.OnRewardedAdHiddenEvent.Invoke(id);
    else callbacks_.OnInterstitialHiddenEvent.Invoke(id);
}

// --- banners --------------------------------------------------------------------

MaxSdkSimulator::Banner* MaxSdkSimulator::BannerFor(const std::string& id) {
    // For calls that change a banner: an unknown id is logged and gives null. The pointer must not
    // be kept, since CreateBanner can reallocate the list.
    for (Banner& b : banners_)
        if (b.id == id) return &b;
    Log::Warning("{}banner {} was never created", kPrefix, id);
    return nullptr;
}

// The silent, read-only lookup: an unknown id is a normal answer here.
const MaxSdkSimulator::Banner* MaxSdkSimulator::FindBanner(const std::string& id) const {
    for (const Banner& b : banners_)
        if (b.id == id) return &b;
    return nullptr;
}

void MaxSdkSimulator::CreateBanner(const std::string& id, MaxSdk::BannerPosition position) {
    // Creating an existing banner only moves it; its visibility, colour and extra parameters stay.
    for (Banner& b : banners_) {
        if (b.id == id) {
            b.position = position;
            return;
        }
    }
    Banner banner;
    banner.id = id;
    banner.position = position;
    banners_.push_back(banner);
}

void MaxSdkSimulator::SetBannerExtraParameter(const std::string& id, const std::string& key, const std::string& value) {
    if (Banner* b = BannerFor(id)) b->extraParameters[key] = value;
}

void MaxSdkSimulator::SetBannerBackgroundColor(const std::string& id, const Color& color) {
    if (Banner* b = BannerFor(id)) b->backgroundColor = color;
}

void MaxSdkSimulator::ShowBanner(const std::string& id) {
    Banner* b = BannerFor(id);
    // Returning early for a visible banner keeps the log to one entry per change.
    if (!b || b->shown) return;
    b->shown = true;
    Log::Info("{}banner {} shown", kPrefix, id);
}

void MaxSdkSimulator::HideBanner(const std::string& id) {
    // The banner stays in the list with its settings, ready for another ShowBanner.
    if (Banner* b = BannerFor(id)) b->shown = false;
}

// --- frame -------------------------------------------------------------------------

void MaxSdkSimulator::OnFrameBegin() {
    // Unscaled time, so adverts keep running while the game's own time is slowed or paused.
    const double dt = Time::unscaledDeltaTime();
    if (initializing_) {
        initRemaining_ -= dt;
        if (initRemaining_ <= kTimeEpsilon) {
            initializing_ = false;
            initialized_ = true;
            Log::Info("{}initialised", kPrefix);
            Post([this] {
                MaxSdkConfiguration configuration;
                configuration.IsSuccessfullyInitialized = true;
                callbacks_.OnSdkInitializedEvent.Invoke(configuration);
            });
        }
    }
    // FinishLoad changes the unit in place and posts its event, adding and removing no entry, so
    // the loop stays valid.
    for (auto& [key, unit] : units_) {
        if (unit.state != UnitState::Loading) continue;
        unit.remaining -= dt;
        if (unit.remaining <= kTimeEpsilon) FinishLoad(key.first, key.second, unit);
    }
    if (shown_) {
        shown_->elapsed += dt;
        // The tolerance ends the advert on the intended frame: 300 steps of 1/60 s may sum to just
        // under 5, which would otherwise cost one more frame.
        if (shown_->elapsed + kTimeEpsilon >= shown_->duration)
            FinishShow(shown_->outcome == MaxSdkShowOutcome::Watched);
    }
}

void MaxSdkSimulator::OnFrameEnd() {
    if (!debuggerPending_) return;
    debuggerPending_ = false;
    Log::Info(DebuggerListing());
}

// Tells whether a key is set, not the key itself. A listing may end in "key configured; rewarded
// abc ready; banner xyz hidden".
std::string MaxSdkSimulator::DebuggerListing() const {
    std::string text = std::string("MaxSdk mediation debugger (simulated): SDK ") +
                       (initialized_ ? "initialised" : initializing_ ? "initialising" : "not started") + ", key " +
                       (sdkKey_.empty() ? "not configured" : "configured");
    if (units_.empty() && banners_.empty()) return text + "; no advert units used yet";
    for (const auto& [key, unit] : units_) text += "; " + UnitText(key.first, key.second) + " " + StateName(unit.state);
    for (const Banner& b : banners_) text += "; banner " + b.id + (b.shown ? " shown" : " hidden");
    return text;
}

}  // namespace orvo
