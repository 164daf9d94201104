// The advert controller and its placement centres on the stand-in SDK: the
// probability gate, routing by placement name, the waterfall, the rewarded
// flow and the banner.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "AdsTestFixture.h"
#include "ads/AdsCenter.h"
#include "platform/Random.h"
#include "platform/RandomStream.h"
#include "platform/Time.h"

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

using namespace orvo;

namespace {
using Kind = MaxSdkAdKind;
using State = MaxSdkSimulator::UnitState;
}  // namespace

class AdsControllerTest : public ::testing::Test, public AdsTestFixture {
protected:
    // Plays an interstitial placement n times and counts the plays that got
    // past the gate (each logs the visited centre's name).
    int GatedPlays(int n) {
        // The count below reads the whole log, so lines of earlier plays have to go first.
        log.Clear();
        for (int i = 0; i < n; ++i) ads()->Play("interstitial");
        int passed = 0;
        // Compares whole texts: the "PlayAds:interstitial" line, which a refused play logs too,
        // contains the name but must not count.
        for (auto& t : log.texts()) passed += (t == "interstitial") ? 1 : 0;
        return passed;
    }
};

TEST(AdsGateTest, ThresholdIsTheSinglePrecisionProductTruncated) {
    // Shares above 1 end at 100, negative ones and NaN at 0. In C++ a plain cast to int of 1e30,
    // infinity or NaN is undefined, so these values need handling before any cast.
    struct Case { float share; int threshold; } cases[] = {
        {0.7f, 70}, {0.5f, 50}, {0.0f, 0}, {1.0f, 100}, {0.01f, 1}, {1.5f, 100}, {1e30f, 100},
        {-0.2f, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}, {std::numeric_limits<float>::infinity(), 100},
    };
    for (auto c : cases) EXPECT_EQ(AdsController::GateThreshold(c.share), c.threshold) << c.share;
    // The same product in double precision would truncate to 69.
    EXPECT_EQ(static_cast<int>(static_cast<double>(0.7f) * 100.0), 69);
    int plays = 0;
    // A draw passes when it is below the threshold: with 0.7 the draws 0 to 69 pass and 70 to 99
    // do not.
    for (int r = 0; r <= 99; ++r) plays += (r < AdsController::GateThreshold(0.7f)) ? 1 : 0;
    EXPECT_EQ(plays, 70);
}

TEST_F(AdsControllerTest, GatedPlaysFollowTheDrawsOfTheGameRandomStream) {
    Place({Placement("interstitial", AdsType::interstitial, {{"admob", "a"}})});
    Gate({{"interstitial", 0.7f, 0.0f}});
    const uint32_t seed = 4;
    // A second stream with the same seed predicts the draws, one Range(0, 100) for each play. This
    // holds only while nothing else draws from the game's stream during the plays.
    RandomStream replay(seed);
    int expected = 0, boundary = 0;
    for (int i = 0; i < 100; ++i) {
        const int r = replay.Range(0, 100);
        expected += (r <= 69) ? 1 : 0;
        boundary += (r == 69) ? 1 : 0;
    }
    // Thresholds 69 and 70 differ only for a draw of exactly 69. Without one in the hundred, both
    // would let the same plays pass and the test would prove nothing about rounding.
    ASSERT_GT(boundary, 0) << "the seed must draw 69, the value a double-precision product would refuse";
    Random::InitState(seed);
    EXPECT_EQ(GatedPlays(100), expected);
    EXPECT_EQ(ads()->advertisementData.size(), 1u) << "the settings the play read";
}

TEST_F(AdsControllerTest, GateDrawsUnlessTheShareIsExactlyOne) {
    // Of two entries with the same name the first decides. A share of 1.25 lets every play pass
    // yet still draws, because only a share of exactly 1, or a missing entry, skips the draw.
    struct Case {
        const char* what;
        std::vector<RemoteConfigData> entries;
        int plays;   // of 100
        bool draws;
    } cases[] = {
        {"exactly 1", {{"interstitial", 1.0f, 0.0f}}, 100, false},
        {"0", {{"interstitial", 0.0f, 1.0f}}, 0, true},
        {"above 1", {{"interstitial", 1.25f, 0.0f}}, 100, true},
        {"no entry", {{"banner", 0.0f, 0.0f}}, 100, false},
        {"no settings at all", {}, 100, false},
        {"two entries, first 0", {{"interstitial", 0.0f, 0.0f}, {"interstitial", 1.0f, 1.0f}}, 0, true},
        {"two entries, first 1", {{"interstitial", 1.0f, 0.0f}, {"interstitial", 0.0f, 0.0f}}, 100, false},
        {"gailv_ios is not read", {{"interstitial", 1.0f, 0.0f}}, 100, false},
    };
    Place({Placement("interstitial", AdsType::interstitial, {{"admob", "a"}})});
    for (auto& c : cases) {
        Gate(c.entries);
        Random::InitState(7);
        EXPECT_EQ(GatedPlays(100), c.plays) << c.what;
        // A fresh stream with seed 7 gives the value that comes first after seeding. If the plays
        // drew nothing, the game's stream gives that same value now; if they drew, it is further
        // along and gives another. The wide range makes a chance match very unlikely.
        RandomStream untouched(7);
        EXPECT_EQ(Random::Range(0, 1 << 30) != untouched.Range(0, 1 << 30), c.draws) << c.what;
    }
}

TEST_F(AdsControllerTest, UnknownNamesStopAfterTheirLogLine) {
    Place({Placement("reward", AdsType::rewarded, {{"max", "m"}})});
    ads()->Play("nothing");
    ads()->StraightPlay("nothing");
    ads()->LoadAds("nothing");
    // Each call logs its own line before it looks for the name. Comparing the full list shows that
    // nothing else was logged.
    EXPECT_EQ(GameLog(), (std::vector<std::string>{"PlayAds:nothing", "StraightPlayAds:nothing", "LoadAds:nothing"}));
    EXPECT_EQ(sdk->LoadRequests(Kind::Rewarded, "m"), 0);
}

TEST_F(AdsControllerTest, IsLoadedAnswersForRewardedPlacementsOnly) {
    Place({Placement("interstitial", AdsType::interstitial, {{"max", "i"}}),
           Placement("reward", AdsType::rewarded, {{"max", "r"}})});
    ads()->LoadAds("interstitial");
    ads()->LoadAds("reward");
    fx.game.Frames(10);
    // The interstitial really has finished loading, so the false answer below comes from its kind
    // and not from a missing advert. An interstitial gets the same log line as a name that does
    // not exist.
    ASSERT_NE(interstitial().LoadCompleteInterstitialObjcte, nullptr);
    log.Clear();
    EXPECT_FALSE(ads()->IsLoaded("interstitial"));
    EXPECT_FALSE(ads()->IsLoaded("missing"));
    EXPECT_TRUE(ads()->IsLoaded("reward"));
    EXPECT_EQ(GameLog(), (std::vector<std::string>{"没有该广告：interstitial", "没有该广告：missing"}));
}

TEST_F(AdsControllerTest, BannersNeedNoLoad) {
    Place({Placement("banner", AdsType::banner, {{"max", "b"}})});
    ads()->LoadAds("banner");
    EXPECT_EQ(GameLog(), (std::vector<std::string>{"LoadAds:banner", "Banner不需要加载"}));
    EXPECT_EQ(banner().CurrendLoadBannerObjcte, nullptr);
    // No banner exists in the SDK after LoadAds; it is Play that creates one.
    EXPECT_TRUE(sdk->banners().empty());
}

TEST_F(AdsControllerTest, IdleInterstitialPlayStartsALoadAndShowsNothing) {
    Place({Placement("interstitial", AdsType::interstitial, {{"max", "i"}})});
    Gate({{"interstitial", 1.0f, 1.0f}});
    ads()->Play("interstitial");
    EXPECT_EQ(GameLog(), (std::vector<std::string>{"PlayAds:interstitial", "interstitial", "广告没有"}));
    // The unit was idle, so the play found nothing to show and asked for a load. That load needs
    // frames to finish, and none has run yet.
    EXPECT_EQ(sdk->StateOf(Kind::Interstitial, "i"), State::Loading);

    // A play during the load only reports that one is under way.
    ads()->Play("interstitial");
    EXPECT_THAT(log.texts(), Contains(HasSubstr("正在加载插屏广告")));
    fx.game.Frames(10);
    EXPECT_EQ(interstitial().LoadCompleteInterstitialObjcte, interstitial().AllInterstitialAds[0].get());
    EXPECT_FALSE(sdk->shownAd()) << "the load that Play started does not show by itself";

    ads()->Play("interstitial");
    EXPECT_THAT(log.texts(), Contains(HasSubstr("广告有")));
    ASSERT_TRUE(sdk->shownAd());
    EXPECT_EQ(sdk->shownAd()->id, "i");
}

TEST_F(AdsControllerTest, InterstitialRoutingLogsEveryVisitedCentre) {
    Place({Placement("first", AdsType::interstitial, {{"admob", "a"}}),
           Placement("interstitial", AdsType::interstitial, {{"admob", "b"}}),
           Placement("after", AdsType::interstitial, {{"admob", "c"}})});
    // Without settings the gate lets the play through and draws nothing, which leaves the routing
    // as the only thing tested.
    Gate({});
    ads()->Play("interstitial");
    auto t = GameLog();
    ASSERT_GE(t.size(), 3u);
    // The centres are visited in placement order and each logs its name, the one that matches
    // included. Only the first three lines are compared, since the matching centre goes on to log
    // its own load.
    EXPECT_EQ(std::vector<std::string>(t.begin(), t.begin() + 3),
              (std::vector<std::string>{"PlayAds:interstitial", "first", "interstitial"}));
    // The walk ends at the match, so the third centre is not reached.
    EXPECT_THAT(log.texts(), Not(Contains(HasSubstr("after"))));
}

TEST_F(AdsControllerTest, WaterfallWalksNoFillUnitsToTheThird) {
    Place({Placement("reward", AdsType::rewarded, {{"admob", "a"}, {"csj", "c"}, {"max", "m"}})});
    ads()->LoadAds("reward");
    EXPECT_EQ(GameLog(), (std::vector<std::string>{"LoadAds:reward", "加载激励reward"}));
    // No frame has run yet: the admob and csj units report no fill inside the LoadAds call itself,
    // so the index goes from 0 to 2 at once and stops at the max unit, which has to wait for the
    // SDK.
    EXPECT_EQ(reward().FindIndex, 2);
    EXPECT_EQ(reward().CurrendLoadRewardObjcte, reward().AllRewardAds[2].get());
    EXPECT_EQ(reward().LoadCompleteRewardObjcte, nullptr);

    ads()->LoadAds("reward");
    EXPECT_THAT(log.texts(), Contains(HasSubstr("正在加载激励广告")));
    fx.game.Frames(10);
    EXPECT_THAT(log.texts(), Contains(HasSubstr("加载完成")));
    // A finished load moves the object from current to complete and sets the index back to 0, so
    // that a later request starts at the top of the waterfall again.
    EXPECT_EQ(reward().FindIndex, 0);
    EXPECT_EQ(reward().CurrendLoadRewardObjcte, nullptr);
    EXPECT_EQ(reward().LoadCompleteRewardObjcte, reward().AllRewardAds[2].get());
    ads()->LoadAds("reward");
    EXPECT_THAT(log.texts(), Contains(HasSubstr("有加载好的激励广告")));
}

TEST_F(AdsControllerTest, SdkLoadFailuresMoveDownAndRunOut) {
    SetUnit("m1", [](MaxSdkUnitConfig& u) { u.fill = false; });
    SetUnit("m2", [](MaxSdkUnitConfig& u) { u.fill = false; });
    Place({Placement("reward", AdsType::rewarded, {{"max", "m1"}, {"max", "m2"}}),
           Placement("interstitial", AdsType::interstitial, {{"max", "m1"}, {"admob", "a"}})});
    ads()->LoadAds("reward");
    fx.game.Frames(8);
    EXPECT_EQ(reward().FindIndex, 1) << "the first unit failed, the second is loading";
    EXPECT_EQ(sdk->StateOf(Kind::Rewarded, "m2"), State::Loading);
    fx.game.Frames(8);
    // One failure line for each unit, but a single line for the exhausted waterfall.
    EXPECT_THAT(log.texts(), Contains(HasSubstr("加载失败")).Times(2));
    EXPECT_THAT(log.texts(), Contains(HasSubstr("当前激励全部广告均无填充")).Times(1));
    EXPECT_EQ(reward().FindIndex, 0);
    EXPECT_EQ(reward().CurrendLoadRewardObjcte, nullptr);
    EXPECT_EQ(reward().LoadCompleteRewardObjcte, nullptr);
    fx.game.Frames(30);
    EXPECT_EQ(sdk->LoadRequests(Kind::Rewarded, "m1"), 1) << "nothing retries by itself";

    // Here the max unit fails after some frames and the admob unit after it reports no fill at
    // once, so these eight frames reach the end of the list.
    ads()->LoadAds("interstitial");
    fx.game.Frames(8);
    EXPECT_THAT(log.texts(), Contains(HasSubstr("当前全部广告均无填充")).Times(1));
    // Three SDK loads were started, two rewarded and one interstitial, and all failed. A handler
    // left behind would also react to the loads of later requests.
    EXPECT_EQ(MaxSdkCallbacks::Instance().OnRewardedAdLoadedEvent.size(), 0u) << "failed loads stop listening";
    EXPECT_EQ(MaxSdkCallbacks::Instance().OnInterstitialLoadedEvent.size(), 0u);
}

TEST_F(AdsControllerTest, BannerAfterANoFillNetworkStaysLoadingOnScreen) {
    Place({Placement("banner", AdsType::banner, {{"admob", "a"}, {"max", "b"}})});
    Gate({{"banner", 1.0f, 1.0f}});
    ads()->Play("banner");
    // The single report comes from the admob unit, which has no fill. The max unit is created and
    // shown without reporting anything.
    EXPECT_THAT(log.texts(), Contains(HasSubstr("是否找到Banner")).Times(1));
    EXPECT_THAT(log.texts(), Contains(HasSubstr("是否找到BannerFalse")));
    const MaxSdkSimulator::Banner* shown = sdk->FindBanner("b");
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->shown);
    EXPECT_EQ(shown->position, MaxSdk::BannerPosition::BottomCenter);
    EXPECT_EQ(shown->extraParameters.at("adaptive_banner"), "true");
    EXPECT_EQ(shown->backgroundColor.a, 1.0f);
    EXPECT_EQ(shown->backgroundColor.r + shown->backgroundColor.g + shown->backgroundColor.b, 0.0f);
    EXPECT_FALSE(placeholder->activeSelf());

    // Even a second later the banner does not count as loaded, although it is on screen. The
    // second play finds a current object and so starts no new search: the report count stays at 1
    // and the index at 1.
    fx.game.Frames(60);
    ads()->Play("banner");
    EXPECT_THAT(log.texts(), Contains(HasSubstr("是否找到Banner")).Times(1));
    EXPECT_EQ(banner().CurrendLoadBannerObjcte, banner().AllBannerAds[1].get());
    EXPECT_FALSE(banner().IsLoaded);
    EXPECT_EQ(banner().FindIndex, 1);
}

TEST_F(AdsControllerTest, BannerIgnoresReportsOnceLoaded) {
    Place({Placement("banner", AdsType::banner, {{"admob", "a"}})});
    BannerAdsCenter& b = banner();
    // Set by hand, because the admob unit would never report a fill by itself. FillFunc(true) then
    // takes the current object as the completed one.
    b.CurrendLoadBannerObjcte = b.AllBannerAds[0].get();
    b.FillFunc(true);
    EXPECT_TRUE(b.IsLoaded);
    EXPECT_EQ(b.LoadCompleteBannerObjcte, b.AllBannerAds[0].get());
    // A failure reported after a success is still logged but leaves the completed banner in place.
    b.FillFunc(false);
    EXPECT_EQ(b.LoadCompleteBannerObjcte, b.AllBannerAds[0].get());
    EXPECT_EQ(GameLog(), (std::vector<std::string>{"是否找到BannerTrue", "是否找到BannerFalse"}));
}

TEST_F(AdsControllerTest, RewardedShowOutcomes) {
    struct Case {
        MaxSdkShowOutcome outcome;
        int rewards;
        std::vector<std::string> lines;  // in this order
    } cases[] = {
        {MaxSdkShowOutcome::Watched, 1, {"StraightPlayAds:reward", "播放完成", "领取广告奖励：reward", "关闭广告"}},
        {MaxSdkShowOutcome::ClosedEarly, 0, {"StraightPlayAds:reward", "关闭广告"}},
        {MaxSdkShowOutcome::FailsToDisplay, 0, {"StraightPlayAds:reward", "播放失败"}},
    };
    for (auto& c : cases) {
        // Each case gets a unit of its own, so the outcome set for one case and its request count
        // do not mix with those of another.
        const std::string unit = std::string("m-") + MaxSdkUnitConfig::OutcomeName(c.outcome);
        SetUnit(unit, [&](MaxSdkUnitConfig& u) { u.show = c.outcome; });
        // A new controller drops the centres of the case before. It starts without the placeholder
        // image, which therefore has to be set again.
        AdsController::ResetInstanceForTesting();
        AdsController::Instance()->BannerImage = placeholder;
        Place({Placement("reward", AdsType::rewarded, {{"csj", "c"}, {"max", unit}})});
        ads()->LoadAds("reward");
        fx.game.Frames(10);
        ASSERT_TRUE(AdsCenter::Instance()->IsLoaded());

        int rewards = 0;
        log.Clear();
        Time::set_timeScale(0.0f);  // a paused game: the advert still runs in real frames
        AdsCenter::Instance()->PlayReward([&] { rewards += 1; });
        // 90 frames are 1.5 s, which covers the advert itself and the load that follows it.
        fx.game.Frames(90);
        EXPECT_EQ(rewards, c.rewards) << unit;
        // Keeps the expected lines in the order they were logged and passes over everything else.
        // A line that came twice would appear twice and fail the comparison.
        std::vector<std::string> seen;
        for (auto& t : log.texts())
            for (auto& want : c.lines)
                if (t == want) seen.push_back(t);
        EXPECT_EQ(seen, c.lines) << unit;
        // Closing the advert sets the time scale to 1, whether or not it was watched to the end,
        // even though the game was paused at 0. An advert that fails to display has no close, so
        // the 0 stays.
        EXPECT_EQ(Time::timeScale(), c.outcome == MaxSdkShowOutcome::FailsToDisplay ? 0.0f : 1.0f) << unit;
        // Loads again from the top: the no-fill unit, then the same max unit.
        EXPECT_EQ(sdk->LoadRequests(Kind::Rewarded, unit), 2) << unit;
        EXPECT_TRUE(AdsCenter::Instance()->IsLoaded()) << unit;
        // The max adapter has index 1, after the csj unit. A count of 2 would mean that the first
        // request left its handler behind, and one close would then be handled twice.
        EXPECT_EQ(MaxSdkCallbacks::Instance().OnRewardedAdHiddenEvent.Count(reward().AllRewardAds[1].get(),
                                                                            "OnRewardedAdDismissedEvent"),
                  1)
            << unit << ": subscribed once, by the new request";
        // The time scale is global and would otherwise carry over to the next case and the next
        // test.
        Time::set_timeScale(1.0f);
    }
}

TEST_F(AdsControllerTest, PlayRewardTwiceRunsOnlyTheLatestCallback) {
    Place({Placement("reward", AdsType::rewarded, {{"max", "m"}})});
    int first = 0, second = 0;
    AdsCenter::Instance()->PlayReward([&] { first += 1; });
    EXPECT_THAT(log.texts(), Not(Contains(HasSubstr("StraightPlayAds")))) << "nothing loaded: nothing happens";
    EXPECT_EQ(sdk->LoadRequests(Kind::Rewarded, "m"), 0) << "and no load is asked for";

    ads()->LoadAds("reward");
    fx.game.Frames(10);
    AdsCenter::Instance()->PlayReward([&] { first += 1; });
    // No frame runs between the two calls, so the second replaces the callback before the advert
    // can end. Both calls log their line, but only the later callback is paid out.
    AdsCenter::Instance()->PlayReward([&] { second += 1; });
    fx.game.Frames(70);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_THAT(log.texts(), Contains(HasSubstr("StraightPlayAds:reward")).Times(2));
}

TEST_F(AdsControllerTest, InterstitialCloseLeavesTheTimeScaleAlone) {
    Place({Placement("interstitial", AdsType::interstitial, {{"max", "i"}})});
    Gate({});
    ads()->LoadAds("interstitial");
    fx.game.Frames(10);
    // 0.5 is neither the paused 0 nor the normal 1, so a reset to 1, as a rewarded advert does on
    // closing, would be noticed.
    Time::set_timeScale(0.5f);
    ads()->Play("interstitial");
    fx.game.Frames(70);
    EXPECT_THAT(log.texts(), Contains(HasSubstr("关闭广告")));
    EXPECT_EQ(Time::timeScale(), 0.5f);
    // One request comes from LoadAds and one from the reload after the advert closed.
    EXPECT_EQ(sdk->LoadRequests(Kind::Interstitial, "i"), 2);
    Time::set_timeScale(1.0f);
}

TEST_F(AdsControllerTest, EventOfAnotherUnitReachesAListeningAdapter) {
    // 100 s are 6000 frames; the test runs 80, so this unit stays in loading from start to end.
    SetUnit("mine", [](MaxSdkUnitConfig& u) { u.load_seconds = 100.0f; });
    Place({Placement("reward", AdsType::rewarded, {{"max", "mine"}})});
    ads()->LoadAds("reward");
    // Asks the SDK directly, past the controller. The adapter waiting for "mine" listens to the
    // SDK's shared event and takes the loaded report of "other" for its own.
    MaxSdk::LoadRewardedAd("other");
    fx.game.Frames(10);
    EXPECT_EQ(sdk->StateOf(Kind::Rewarded, "mine"), State::Loading);
    EXPECT_THAT(log.texts(), Contains(HasSubstr("加载完成")));
    EXPECT_TRUE(AdsCenter::Instance()->IsLoaded()) << "the handlers ignore the unit identifier";

    // Its own unit is not ready: a play shows nothing and starts no load.
    int rewards = 0;
    AdsCenter::Instance()->PlayReward([&] { rewards += 1; });
    fx.game.Frames(70);
    EXPECT_FALSE(sdk->shownAd());
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(sdk->LoadRequests(Kind::Rewarded, "mine"), 1);
    // The play that showed nothing does not clear the completed advert, so the centre still
    // answers that it is loaded.
    EXPECT_TRUE(AdsCenter::Instance()->IsLoaded());
}

TEST_F(AdsControllerTest, CentresWithoutUnitsOnlySaySo) {
    Place({Placement("reward", AdsType::rewarded, {{"unity", "u"}}),
           Placement("interstitial", AdsType::interstitial, {{"ironsource", "s"}}),
           Placement("banner", AdsType::banner, {{"vungle", "v"}})});
    EXPECT_THAT(log.texts(), Contains(HasSubstr("未知激励广告平台：unity")));
    EXPECT_THAT(log.texts(), Contains(HasSubstr("未知插屏广告平台：ironsource")));
    EXPECT_THAT(log.texts(), Not(Contains(HasSubstr("vungle")))) << "the banner centre skips unknown networks silently";
    Gate({});
    // The lines about unknown networks were logged while the centres were built; clearing them
    // leaves only what the calls below log.
    log.Clear();
    ads()->LoadAds("reward");
    ads()->Play("reward");
    ads()->LoadAds("interstitial");
    ads()->Play("interstitial");
    ads()->Play("banner");
    // Two loads and three plays give five lines, one for each call. They stop there, before the
    // usual lines about loading or a missing advert.
    EXPECT_THAT(log.texts(), Contains(HasSubstr("has no advert units")).Times(5));
    EXPECT_THAT(log.texts(), Not(Contains(HasSubstr("加载激励"))));
    EXPECT_THAT(log.texts(), Not(Contains(HasSubstr("广告没有"))));
    EXPECT_FALSE(ads()->IsLoaded("reward"));
    EXPECT_EQ(reward().CurrendLoadRewardObjcte, nullptr);
    EXPECT_EQ(interstitial().CurrendLoadInterstitialdObjcte, nullptr);
    EXPECT_EQ(banner().CurrendLoadBannerObjcte, nullptr);
}

TEST_F(AdsControllerTest, UnknownPlacementKindIsSkipped) {
    // 7 is a kind without a centre of its own. Only this row is dropped: the rewarded placement
    // after it still gets its centre.
    AdsInfo odd = Placement("odd", static_cast<AdsType>(7), {{"max", "x"}});
    Place({odd, Placement("reward", AdsType::rewarded, {{"max", "m"}})});
    EXPECT_THAT(log.texts(), Contains(HasSubstr("未知广告类型")));
    EXPECT_EQ(ads()->RewardAdsCenter_Ins.size(), 1u);
    EXPECT_TRUE(ads()->interstitialAdsCenter_Ins.empty());
    EXPECT_TRUE(ads()->BannerAdsCenter_Ins.empty());
    // A skipped placement has no centre, so playing or loading it by name sends no request to the
    // SDK.
    ads()->Play("odd");
    ads()->LoadAds("odd");
    EXPECT_EQ(sdk->LoadRequests(Kind::Rewarded, "x"), 0);
}
