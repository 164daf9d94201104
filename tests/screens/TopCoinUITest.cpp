// The top bar: key slots, the level label and the coin count-up.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ScreenGame.h"
#include "core/GameTools.h"
#include "platform/LogCapture.h"
#include "platform/PlayerPrefs.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "platform/Toggle.h"

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

using namespace orvo;

class TopCoinUITest : public ::testing::Test {
protected:
    // Init makes the bar available without a test having to open it; OpenBar does that where it is
    // needed. A failed assertion here keeps the test body from running with a null bar.
    void SetUp() override {
        GlobalCanvas::Instance()->Init();
        bar = g.ui()->FindUI<TopCoinUI>("TopCoinUI", UILayer::Top);
        ASSERT_NE(bar, nullptr);
    }
    void OpenBar() { g.ui()->OpenUI("TopCoinUI", UILayer::Top); }
    std::string Coins() const { return bar->coinLabel()->text; }
    std::vector<bool> Lit() const {
        std::vector<bool> on;
        for (Toggle* t : bar->keySlots()) on.push_back(t->isOn());
        return on;
    }
    // Runs frames until the callback of a count-up started now has run;
    // returns the game time it took.
    std::optional<double> CountUp(int frameLimit = 200) {
        bool done = false;
        double start = Time::time();
        bar->SetCoinText([&] { done = true; });
        // 200 frames are about 3.3 s at sixty a second, roughly twice the 1.5 s a count-up takes.
        // Past that, nullopt lets the caller fail instead of waiting without end.
        for (int i = 0; i < frameLimit && !done; ++i) g.fx.game.Frames(1);
        if (!done) return std::nullopt;
        return Time::time() - start;
    }

    ScreenGame g;
    TopCoinUI* bar = nullptr;
};

TEST_F(TopCoinUITest, KeySlotsLightOnePerKeyAndFollowTheStoredCount) {
    ASSERT_EQ(bar->keySlots().size(), 3u);
    OpenBar();
    EXPECT_EQ(Lit(), (std::vector<bool>{false, false, false}));
    GameTools::SetKeyCount(2);
    EXPECT_EQ(Lit(), (std::vector<bool>{true, true, false})) << "shown at once while open";
    // Nine keys for three slots: all light up and the surplus has no effect.
    GameTools::SetKeyCount(9);
    EXPECT_EQ(Lit(), (std::vector<bool>{true, true, true}));

    g.ui()->CloceUI("TopCoinUI");
    EXPECT_FALSE(bar->gameObject()->activeSelf());
    PlayerPrefs::SetInt("KeyCount", 1);  // written past the notification
    OpenBar();
    EXPECT_EQ(Lit(), (std::vector<bool>{true, false, false})) << "the next opening shows the stored count";
}

TEST_F(TopCoinUITest, LevelLabelIsLvDirectlyFollowedByTheNumber) {
    // OpenBar has not been called here: the label is already filled after Init and follows
    // SetLevel regardless.
    EXPECT_EQ(bar->levelLabel()->text, "Lv.1");
    GameTools::SetLevel(12);
    EXPECT_EQ(bar->levelLabel()->text, "Lv.12");
    GameTools::SetLevel(-3);
    EXPECT_EQ(bar->levelLabel()->text, "Lv.1") << "a stored level below 1 plays, and shows, as level 1";
}

TEST_F(TopCoinUITest, OpeningWritesTheStoredTotalButCoinChangesDoNot) {
    GameTools::SetCoin(250);
    OpenBar();
    EXPECT_EQ(Coins(), "250");
    GameTools::SetCoin(900);
    EXPECT_EQ(Coins(), "250") << "the label is not subscribed to coin changes";
    // Without a callback the total is written at once, with no frames run and no count-up.
    bar->SetCoinText();
    EXPECT_EQ(Coins(), "900");
}

TEST_F(TopCoinUITest, CountUpRisesOverOneSecondThenWaitsHalfASecond) {
    GameTools::SetCoin(100);
    OpenBar();
    bool done = false;
    bar->SetCoinText([&] { done = true; });
    GameTools::SetCoin(700);  // stored just after the start, as the payouts do
    EXPECT_EQ(Coins(), "100") << "the first step only reads the label";
    // 600 coins in 1 s: halfway is 400, and the bounds of 300 and 500 allow about 0.17 s to either
    // side. The next wait ends at 1.05 s, past the rise but inside the pause, and the last at 1.55
    // s, past both.
    g.fx.game.Seconds(0.5);
    int midway = std::stoi(Coins());
    EXPECT_GT(midway, 300);
    EXPECT_LT(midway, 500);
    g.fx.game.Seconds(0.55);
    EXPECT_EQ(Coins(), "700");
    EXPECT_FALSE(done) << "the 0.5 s pause comes before the callback";
    g.fx.game.Seconds(0.5);
    EXPECT_TRUE(done);
}

TEST_F(TopCoinUITest, CountUpToASmallerTotalCountsDown) {
    GameTools::SetCoin(1000);
    OpenBar();
    GameTools::SetCoin(400);
    bool done = false;
    bar->SetCoinText([&] { done = true; });
    int last = 1000;
    bool fell = false;
    // 70 frames are about 1.17 s, so the loop covers the whole fall and ends inside the pause. A
    // step may stay level but must not rise or pass below the target.
    for (int i = 0; i < 70; ++i) {
        g.fx.game.Frames(1);
        int shown = std::stoi(Coins());
        EXPECT_LE(shown, last);
        EXPECT_GE(shown, 400);
        fell = fell || shown < last;
        last = shown;
    }
    EXPECT_TRUE(fell);
    EXPECT_EQ(Coins(), "400");
    g.fx.game.Seconds(0.55);
    EXPECT_TRUE(done);
}

TEST_F(TopCoinUITest, ATargetEqualToTheShownNumberStillTakesItsFullTime) {
    GameTools::SetCoin(300);
    OpenBar();
    auto took = CountUp();
    ASSERT_TRUE(took.has_value());
    // 1 s of counting plus the 0.5 s pause, even with nothing to count; two frames of latency are
    // allowed.
    EXPECT_GE(*took, 1.5 - 1e-6);
    EXPECT_LE(*took, 1.5 + 2 * TestEngine::kFrame);
    EXPECT_EQ(Coins(), "300");
}

TEST_F(TopCoinUITest, AStrayLabelCountsFromTheStoredTotalInsteadOfFailing) {
    GameTools::SetCoin(500);
    OpenBar();
    // Empty, trailing letters, letters only, a leading space, an exponent and a number beyond 64
    // bits: each has to be refused as a whole instead of being read in part.
    for (const char* stray : {"", "12a", "abc", " 5", "1e3", "99999999999999999999"}) {
        bar->coinLabel()->text = stray;
        // A new capture for each label, so an earlier message cannot satisfy the check.
        LogCapture log;
        auto took = CountUp();
        ASSERT_TRUE(took.has_value()) << stray;
        EXPECT_EQ(Coins(), "500") << stray;
        EXPECT_THAT(log.texts(), Contains(HasSubstr("not a decimal integer"))) << stray;
    }
    bar->coinLabel()->text = "-20";  // a negative number is still a number
    LogCapture log;
    ASSERT_TRUE(CountUp().has_value());
    EXPECT_THAT(log.texts(), Not(Contains(HasSubstr("not a decimal integer"))));
}

TEST_F(TopCoinUITest, CountUpEndsOnTheExactTotalEvenForLargeNumbers) {
    // 16777217 is 2^24 + 1. A float has 24 significant bits and would turn it into 16777216, so
    // the count has to end on the stored integer and not on an interpolated float.
    GameTools::SetCoin(16777217);  // not a float
    OpenBar();
    bar->coinLabel()->text = "1";
    ASSERT_TRUE(CountUp().has_value());
    EXPECT_EQ(Coins(), "16777217");
}

TEST_F(TopCoinUITest, AHiddenBarStillRunsTheCallbackAfterTheCountUpsTimeAndShowsTheTotal) {
    // A result screen closes its level from this callback: it must come
    // even when nothing can be counted on a hidden bar.
    OpenBar();
    g.ui()->CloceUI("TopCoinUI");
    GameTools::SetCoin(250);
    std::optional<double> took = CountUp();
    ASSERT_TRUE(took.has_value()) << "the callback never ran";
    // The same 1 s plus 0.5 s as on a visible bar, within about three frames.
    EXPECT_NEAR(*took, 1.5, 0.05);
    EXPECT_EQ(Coins(), "250");
}
