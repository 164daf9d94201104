// The stand-in mediation SDK: events on later frames through the
// dispatcher, latency and show times in real frames, show outcomes, handler
// removal by owner and method, its config file and its SDK key.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "TestEngine.h"
#include "platform/AppSettings.h"
#include "platform/ContentError.h"
#include "platform/LogCapture.h"
#include "platform/MaxSdk.h"
#include "platform/MaxSdkCallbacks.h"
#include "platform/MaxSdkOverlay.h"
#include "platform/MaxSdkSimulator.h"
#include "platform/Transform.h"
#include "UITouch.h"
#include "platform/Time.h"

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

using namespace orvo;

namespace {
using Kind = MaxSdkAdKind;
using State = MaxSdkSimulator::UnitState;

// Records the SDK's rewarded and interstitial events as text.
struct EventRecorder {
    // Kept in order of arrival, so tests can check the sequence as well as the content.
    std::vector<std::string> events;
    // The handlers capture this, so a recorder must stay at one address while events can reach it.
    // The recorder is also the owner under which they are added, and the short strings tell apart
    // the handlers of one event.
    EventRecorder() {
        auto& cb = MaxSdkCallbacks::Instance();
        cb.OnSdkInitializedEvent.Add(this, "init", [this](const MaxSdkConfiguration& c) {
            events.push_back(c.IsSuccessfullyInitialized ? "initialised" : "init failed");
        });
        cb.OnRewardedAdLoadedEvent.Add(this, "l", [this](const std::string& id) { events.push_back("loaded " + id); });
        cb.OnRewardedAdLoadFailedEvent.Add(this, "f", [this](const std::string& id, int code) {
            events.push_back("load failed " + id + " " + std::to_string(code));
        });
        cb.OnRewardedAdFailedToDisplayEvent.Add(this, "d", [this](const std::string& id, int code) {
            events.push_back("display failed " + id + " " + std::to_string(code));
        });
        cb.OnRewardedAdHiddenEvent.Add(this, "h", [this](const std::string& id) { events.push_back("hidden " + id); });
        cb.OnRewardedAdReceivedRewardEvent.Add(this, "r", [this](const std::string& id, const MaxSdkReward& r) {
            events.push_back("reward " + id + " " + std::to_string(r.Amount));
        });
        cb.OnInterstitialLoadedEvent.Add(this, "l", [this](const std::string& id) { events.push_back("i loaded " + id); });
        cb.OnInterstitialHiddenEvent.Add(this, "h", [this](const std::string& id) { events.push_back("i hidden " + id); });
    }
};
}  // namespace

class MaxSdkSimulatorTest : public ::testing::Test {
protected:
    // The members are already built when this body runs, so Current() is asked for after the
    // engine exists. Configure replaces the whole configuration, which gives the tests a known
    // start-up time.
    MaxSdkSimulatorTest() {
        AppSettings::ClearForTesting();
        sdk = MaxSdkSimulator::Current();
        MaxSdkSimulatorConfig config;
        // Half a second is 30 frames of the test engine, the number Start() runs.
        config.init_seconds = 0.5f;
        sdk->Configure(config);
    }
    ~MaxSdkSimulatorTest() override { AppSettings::ClearForTesting(); }

    // Brings the SDK past its start-up, then drops the initialised event so that a test sees just
    // the events it causes itself. It relies on init_seconds still being 0.5; a longer start-up
    // would need more frames.
    void Start() {
        MaxSdk::InitializeSdk();
        game.Frames(30);
        recorder.events.clear();
    }

    // Declared first because members are built in order: the engine is there before the recorder
    // subscribes.
    TestEngine game;
    MaxSdkSimulator* sdk = nullptr;
    EventRecorder recorder;
};

TEST_F(MaxSdkSimulatorTest, InitialisedEventComesLaterOnTheMainThreadFrame) {
    MaxSdk::InitializeSdk();
    EXPECT_FALSE(MaxSdk::IsInitialized());
    // One frame short of the 30 that 0.5 seconds takes, so the event must come on exactly the next
    // one.
    game.Frames(29);
    EXPECT_TRUE(recorder.events.empty());
    game.Frames(1);
    EXPECT_TRUE(MaxSdk::IsInitialized());
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"initialised"}));
    MaxSdk::InitializeSdk();
    game.Frames(60);
    EXPECT_EQ(recorder.events.size(), 1u) << "a second start does not start again";
}

TEST_F(MaxSdkSimulatorTest, LoadResultsArriveAfterTheirLatency) {
    Start();
    // Starts from a copy of the current configuration, so the start-up time and defaults stay as
    // they were and one unit is added. The unit named full has no entry and so follows the
    // defaults.
    sdk->Configure([&] {
        MaxSdkSimulatorConfig c = sdk->config();
        MaxSdkUnitConfig empty;
        empty.id = "empty";
        empty.fill = false;
        // A quarter of a second is 15 frames: nothing after 14, the failure on the next.
        empty.load_seconds = 0.25f;
        c.units.push_back(empty);
        return c;
    }());
    MaxSdk::LoadRewardedAd("full");
    MaxSdk::LoadRewardedAd("empty");
    MaxSdk::LoadRewardedAd("full");  // already loading: ignored
    EXPECT_EQ(sdk->StateOf(Kind::Rewarded, "full"), State::Loading);
    game.Frames(14);
    EXPECT_TRUE(recorder.events.empty());
    game.Frames(1);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"load failed empty 204"}));
    // This makes 30 frames since the requests, by which time the slower default load has finished
    // as well.
    game.Frames(15);
    EXPECT_EQ(recorder.events.back(), "loaded full");
    EXPECT_TRUE(MaxSdk::IsRewardedAdReady("full"));
    EXPECT_FALSE(MaxSdk::IsRewardedAdReady("empty"));
    EXPECT_FALSE(MaxSdk::IsInterstitialReady("full")) << "kinds do not share units";
    // The repeated request made while loading is not counted.
    EXPECT_EQ(sdk->LoadRequests(Kind::Rewarded, "full"), 1);

    // Asking again for a ready advert reports it loaded again, next frame.
    recorder.events.clear();
    MaxSdk::LoadRewardedAd("full");
    EXPECT_TRUE(recorder.events.empty());
    game.Frames(1);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"loaded full"}));
}

TEST_F(MaxSdkSimulatorTest, ShowsEndAsConfiguredInRealFrames) {
    // Frame counts follow from the seconds set below at 60 frames a second: watched to the end
    // takes 2.0 * 60 = 120, closed early 0.75 * 60 = 45, and a failed display is reported on the
    // next frame.
    struct Case {
        MaxSdkShowOutcome outcome;
        int frames;  // until the last event
        std::vector<std::string> events;
    } cases[] = {
        {MaxSdkShowOutcome::Watched, 120, {"reward u 1", "hidden u"}},
        {MaxSdkShowOutcome::ClosedEarly, 45, {"hidden u"}},
        {MaxSdkShowOutcome::FailsToDisplay, 1, {"display failed u -4205"}},
    };
    Start();
    for (auto& c : cases) {
        MaxSdkSimulatorConfig config = sdk->config();
        // With no latency the advert is ready one frame after the request, which keeps loading out
        // of the counted frames.
        config.defaults.load_seconds = 0;
        config.defaults.show = c.outcome;
        config.defaults.show_seconds = 2.0f;
        config.defaults.close_seconds = 0.75f;
        sdk->Configure(config);
        MaxSdk::LoadRewardedAd("u");
        game.Frames(1);
        ASSERT_TRUE(MaxSdk::IsRewardedAdReady("u"));
        recorder.events.clear();

        // Shows run on real time. With the game's clock stopped, a show counted in scaled time
        // would never end and the checks below would fail.
        Time::set_timeScale(0.0f);
        MaxSdk::ShowRewardedAd("u");
        // Stops one frame before the end, so an event that comes too early is caught as well as
        // one that comes too late.
        game.Frames(c.frames - 1);
        EXPECT_TRUE(recorder.events.empty()) << MaxSdkUnitConfig::OutcomeName(c.outcome);
        game.Frames(1);
        // For a watched advert both events arrive in the same frame, the reward before the hidden
        // event.
        EXPECT_EQ(recorder.events, c.events) << MaxSdkUnitConfig::OutcomeName(c.outcome);
        EXPECT_EQ(Time::timeScale(), 0.0f) << "the SDK never touches the time scale";
        EXPECT_FALSE(sdk->shownAd());
        EXPECT_EQ(sdk->StateOf(Kind::Rewarded, "u"), State::Idle) << "a shown advert is used up";
        // The time scale outlives a case, so it is put back before the next one loads its advert.
        Time::set_timeScale(1.0f);
    }
}

TEST_F(MaxSdkSimulatorTest, CloseButtonEndsTheAdvertWithoutReward) {
    Start();
    MaxSdk::LoadInterstitial("i");
    MaxSdk::LoadRewardedAd("r");
    game.Frames(30);
    MaxSdk::ShowInterstitial("i");
    // One advert can be on screen at a time, whatever its kind. The refusal arrives as a display
    // failure on the next frame, and the interstitial stays up.
    MaxSdk::ShowRewardedAd("r");  // another advert is on screen
    game.Frames(1);
    EXPECT_EQ(recorder.events.back(), "display failed r -23");
    EXPECT_TRUE(MaxSdk::IsRewardedAdReady("r")) << "the refused advert stays ready";
    ASSERT_TRUE(sdk->shownAd());
    EXPECT_EQ(sdk->shownAd()->id, "i");
    recorder.events.clear();
    // Closing does not call the handlers at once; the hidden event comes with the next frame.
    sdk->CloseShownAd();
    game.Frames(1);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"i hidden i"}));

    // No new load is needed, because the refused show did not use the advert up.
    MaxSdk::ShowRewardedAd("r");
    game.Frames(10);
    sdk->CloseShownAd();
    game.Frames(1);
    EXPECT_EQ(recorder.events.back(), "hidden r");
    // The events were last cleared before the interstitial closed, so this count covers the whole
    // rewarded show.
    EXPECT_EQ(std::count(recorder.events.begin(), recorder.events.end(), "reward r 1"), 0);
}

TEST_F(MaxSdkSimulatorTest, ShowOfAnAdvertThatIsNotReadyDoesNothing) {
    Start();
    // Made after Start(), so the count below covers what the show itself logs.
    LogCapture log;
    MaxSdk::ShowRewardedAd("never-loaded");
    game.Frames(5);
    // Unlike a show refused because another advert is up, this one raises no display failure. A
    // caller waiting for an event would get none.
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_FALSE(sdk->shownAd());
    EXPECT_THAT(log.texts(LogLevel::Warning), Contains(HasSubstr("not ready")).Times(1));
}

TEST_F(MaxSdkSimulatorTest, BannersAreCreatedConfiguredAndShown) {
    Start();
    MaxSdk::CreateBanner("b", MaxSdk::BannerPosition::BottomCenter);
    MaxSdk::SetBannerExtraParameter("b", "adaptive_banner", "true");
    MaxSdk::SetBannerBackgroundColor("b", Color::black());
    // Creating a banner does not show it; that takes a separate call.
    EXPECT_FALSE(sdk->FindBanner("b")->shown);
    MaxSdk::ShowBanner("b");
    const auto* b = sdk->FindBanner("b");
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->shown);
    EXPECT_EQ(b->extraParameters.at("adaptive_banner"), "true");
    MaxSdk::HideBanner("b");
    EXPECT_FALSE(sdk->FindBanner("b")->shown);
    LogCapture log;
    // An unknown id gives a warning and does not create the banner on the way.
    MaxSdk::ShowBanner("unknown");
    EXPECT_THAT(log.texts(LogLevel::Warning), Contains(HasSubstr("banner unknown was never created")).Times(1));
}

// A handler is known by its owner and method name together. Handlers with the same pair are
// separate subscriptions, and each removal takes one of them, the latest first.
TEST(MaxSdkEventTest, HandlersAreRemovedByOwnerAndMethod) {
    MaxSdkEvent<int> event;
    int a = 0, b = 0, c = 0;
    int ownerA = 0, ownerB = 0;
    event.Add(&ownerA, "OnThing", [&](int v) { a += v; });
    event.Add(&ownerA, "OnOther", [&](int v) { c += v; });
    event.Add(&ownerB, "OnThing", [&](int v) { b += v; });
    event.Add(&ownerA, "OnThing", [&](int v) { a += 10 * v; });  // twice: subscribed twice
    event.Invoke(1);
    // Both subscriptions ran: 1 + 10 * 1 = 11.
    EXPECT_EQ(a, 11);

    // A fresh callback object is not needed to remove: owner and method are.
    EXPECT_TRUE(event.Remove(&ownerA, "OnThing"));
    // The handler adding ten times the value is gone, so a grows by 1, from 11 to 12.
    event.Invoke(1);
    EXPECT_EQ(a, 12) << "the latest subscription went first";
    EXPECT_TRUE(event.Remove(&ownerA, "OnThing"));
    // Both are gone by now, and Remove reports that it found nothing.
    EXPECT_FALSE(event.Remove(&ownerA, "OnThing"));
    event.Invoke(1);
    EXPECT_EQ(a, 12);
    // The other owner's handler and the other method's handler were untouched by the removals and
    // ran in all three invocations.
    EXPECT_EQ(b, 3);
    EXPECT_EQ(c, 3);
    EXPECT_EQ(event.Count(&ownerB, "OnThing"), 1);
}

// Handlers may change the subscriptions while an event is being raised. The call in progress works
// through the list as it stood at the start, and changes take effect from the next one.
TEST(MaxSdkEventTest, AnInvocationCallsTheHandlersPresentWhenItStarted) {
    MaxSdkEvent<> event;
    int owner = 0, first = 0, second = 0, added = 0;
    event.Add(&owner, "First", [&] {
        first += 1;
        event.Remove(&owner, "Second");
        event.Add(&owner, "Added", [&] { added += 1; });
    });
    event.Add(&owner, "Second", [&] { second += 1; });
    event.Invoke();
    EXPECT_EQ(second, 1) << "removed meanwhile, still called this time";
    EXPECT_EQ(added, 0) << "added meanwhile, called from the next time on";
    // First would subscribe Added once more if it ran again. With Second removed too, Added is the
    // one handler left for the next call.
    event.Remove(&owner, "First");
    event.Invoke();
    EXPECT_EQ(second, 1);
    EXPECT_EQ(added, 1);
}

class MaxSdkConfigTest : public ::testing::Test {
protected:
    // A test here points ads_config at its own file; clearing the settings keeps that from
    // reaching later tests.
    ~MaxSdkConfigTest() override { AppSettings::ClearForTesting(); }
    // Each call overwrites the same file, so a test holds one configuration at a time.
    std::string Write(const std::string& text) {
        std::string path = dir.str() + "/ads.json";
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before its path is returned.
        std::ofstream(path) << text;
        return path;
    }
    TempDir dir;
};

TEST_F(MaxSdkConfigTest, UnitEntriesStartFromTheDefault) {
    auto config = MaxSdkSimulatorConfig::LoadFile(Write(R"({
        "init_seconds": 1,
        "default": { "load_seconds": 2, "show": "closed_early" },
        "units": [ { "id": "empty", "fill": false }, { "id": "broken", "show": "fails_to_display" } ] })"));
    EXPECT_EQ(config.init_seconds, 1.0f);
    // This entry sets fill alone. Its load time of 2 and its closed_early outcome come from the
    // default block, not from the built-in values.
    EXPECT_FALSE(config.For("empty").fill);
    EXPECT_EQ(config.For("empty").load_seconds, 2.0f);
    EXPECT_EQ(config.For("empty").show, MaxSdkShowOutcome::ClosedEarly);
    EXPECT_EQ(config.For("broken").show, MaxSdkShowOutcome::FailsToDisplay);
    // An id with no entry gets the default block as it is.
    EXPECT_TRUE(config.For("anything else").fill);
    EXPECT_EQ(config.For("anything else").show, MaxSdkShowOutcome::ClosedEarly);
}

// A message must name the file and the place in it, written as a path through the JSON: the first
// entry of units is /units/0. Text that does not parse has no such place, so the file and the kind
// of fault are enough.
TEST_F(MaxSdkConfigTest, FaultsNameTheFileAndTheValue) {
    struct Case { const char* text; const char* mention; } cases[] = {
        {R"({"default": {"show": "skipped"}})", "/default/show: expected \"watched\""},
        {R"({"units": [{"fill": false}]})", "/units/0: a unit entry needs"},
        {R"({"units": {"id": "x"}})", "/units: expected an array"},
        {R"({"default": {"load_seconds": -1}})", "/default/load_seconds"},
        {R"({"init_seconds": "soon"})", "/init_seconds"},
        {R"({"units": [)", "invalid JSON"},
    };
    for (auto& c : cases) {
        const std::string path = Write(c.text);
        try {
            MaxSdkSimulatorConfig::LoadFile(path);
            // Reached when no exception came. It records the failure without leaving the loop, so
            // the remaining cases still run.
            ADD_FAILURE() << c.text;
        } catch (const ContentError& e) {
            std::string what = e.what();
            EXPECT_THAT(what, HasSubstr(path));
            EXPECT_THAT(what, HasSubstr(c.mention));
        }
    }
}

TEST_F(MaxSdkConfigTest, SimulatorReadsTheConfiguredFileOrFallsBack) {
    // Set before the engine is made, so its simulator finds the setting from the start.
    AppSettings::Set("ads_config", Write(R"({"default": {"fill": false}})"));
    {
        TestEngine game;
        EXPECT_FALSE(MaxSdkSimulator::Current()->config().For("x").fill);
    }
    // The block above has ended, and its engine with it, so the next engine's simulator reads this
    // new content. Here fill is a string where a boolean belongs.
    AppSettings::Set("ads_config", Write(R"({"default": {"fill": "no"}})"));
    // Declared before the engine so that an error logged while the engine or its simulator is set
    // up is captured.
    LogCapture log;
    TestEngine game;
    // A faulty file does not stop the game: the fault is logged once and the built-in
    // configuration, in which adverts fill, is used.
    EXPECT_TRUE(MaxSdkSimulator::Current()->config().For("x").fill) << "built-in behaviour";
    EXPECT_THAT(log.texts(LogLevel::Error), Contains(HasSubstr("/default/fill")).Times(1));
}

TEST_F(MaxSdkSimulatorTest, SdkKeyIsNeverLogged) {
    LogCapture log;
    const std::string key(86, 'k');
    // Two letters and 84 more make the 86 characters the length check wants, so the key counts as
    // configured.
    MaxSdk::SetSdkKey("Zq" + key.substr(2));
    MaxSdk::InitializeSdk();
    MaxSdk::ShowMediationDebugger();
    // Start-up takes 30 frames; one more covers anything logged just after it.
    game.Frames(31);
    // Looks for the first few characters rather than the whole key, so a shortened key in a
    // message is found too.
    for (auto& t : log.texts()) EXPECT_THAT(t, Not(HasSubstr("Zqkkkk")));
    EXPECT_THAT(log.texts(), Not(Contains(HasSubstr("not configured"))));
    EXPECT_THAT(log.texts(), Contains(HasSubstr("key configured")));
}

TEST_F(MaxSdkSimulatorTest, MissingOrMisshapenKeyIsReportedWithoutItsText) {
    {
        LogCapture log;
        MaxSdk::InitializeSdk();
        EXPECT_THAT(log.texts(LogLevel::Warning), Contains(HasSubstr("the SDK key is not configured")).Times(1));
        game.Frames(30);
        EXPECT_TRUE(MaxSdk::IsInitialized()) << "the simulator starts anyway";
    }
    // Starting the same simulator again would do nothing, so the second half uses a new engine
    // with a simulator that has not started.
    TestEngine other;
    LogCapture log;
    MaxSdk::SetSdkKey("short-secret");
    MaxSdk::InitializeSdk();
    // The warning gives the expected length and not the key, which the next check confirms.
    EXPECT_THAT(log.texts(LogLevel::Warning), Contains(HasSubstr("not 86 characters long")).Times(1));
    EXPECT_THAT(log.texts(), Not(Contains(HasSubstr("short-secret"))));
}

TEST_F(MaxSdkSimulatorTest, DebuggerListsTheUnitsAtTheEndOfTheFrame) {
    Start();
    LogCapture log;
    // Asked for before the advert and banner exist, yet both are listed, because the list is put
    // together at the end of the frame.
    MaxSdk::ShowMediationDebugger();
    MaxSdk::LoadRewardedAd("r");
    MaxSdk::CreateBanner("b", MaxSdk::BannerPosition::BottomCenter);
    MaxSdk::ShowBanner("b");
    EXPECT_THAT(log.texts(), Not(Contains(HasSubstr("mediation debugger"))));
    game.Frames(1);
    ASSERT_THAT(log.texts(), Contains(HasSubstr("mediation debugger")).Times(1));
    // The default load takes longer than this one frame, so the advert is still loading when it is
    // listed.
    EXPECT_THAT(log.texts(), Contains(HasSubstr("rewarded r loading")));
    EXPECT_THAT(log.texts(), Contains(HasSubstr("banner b shown")));
}

TEST_F(MaxSdkSimulatorTest, TheWindowOverlayShowsTheAdvertAndItsCloseButtonEndsItWithoutReward) {
    auto* overlay = game.engine().GetOrCreateSystem<MaxSdkOverlay>();
    Start();
    MaxSdkSimulatorConfig config = sdk->config();
    config.defaults.load_seconds = 0;
    // Three seconds are 180 frames, so the tap after about 30 falls well before the advert would
    // end by itself and give its reward.
    config.defaults.show_seconds = 3.0f;
    sdk->Configure(config);
    MaxSdk::CreateBanner("b", MaxSdk::BannerPosition::BottomCenter);
    MaxSdk::ShowBanner("b");
    MaxSdk::LoadRewardedAd("u");
    game.Frames(2);
    EXPECT_TRUE(overlay->bannerShown());
    EXPECT_FALSE(overlay->advertShown());
    recorder.events.clear();
    MaxSdk::ShowRewardedAd("u");
    game.Frames(30);
    ASSERT_TRUE(overlay->advertShown());
    // The path has to match the object names the overlay builds; renaming one of them makes Find
    // return null and stops the test at the check below.
    Transform* close = overlay->root()->transform()->Find("OverlayCanvas/Advert/CloseBut");
    ASSERT_NE(close, nullptr);
    // Goes through touch input instead of calling CloseShownAd(), so the button's own wiring is
    // tested too.
    UITouch(game).Tap(close->gameObject());
    game.Frames(2);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"hidden u"})) << "closed before the end: no reward";
    EXPECT_FALSE(overlay->advertShown());
}
