// The three level end screens, reached through the level flow and pressed
// through the event system.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ScreenGame.h"
#include "ads/AdsCenter.h"
#include "core/GameTools.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/ComponentRegistry.h"
#include "platform/MaxSdkSimulator.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "platform/SkeletonGraphic.h"
#include "platform/Text.h"
#include "platform/Toggle.h"
#include "screens/CoinLevelEndUI.h"
#include "screens/EndUI.h"
#include "screens/ReviveUI.h"

using namespace orvo;

namespace {
// The stand-in advert SDK: the rewarded unit never fills, so no advert is
// ever ready.
void NoRewardedAdverts() {
    MaxSdkSimulator* sdk = MaxSdkSimulator::Current();
    // This is a copy, so the changes take effect only when it is handed back through Configure.
    MaxSdkSimulatorConfig config = sdk->config();
    MaxSdkUnitConfig unit = config.defaults;
    unit.id = "orvo-android-max-rewarded";
    unit.fill = false;
    // Placed ahead of the units already listed. Anything the list does not name keeps the
    // defaults, so other advert kinds are unaffected.
    config.units.insert(config.units.begin(), unit);
    sdk->Configure(config);
}

// The first seed (from 1) whose first draw of 0..99 is r.
std::optional<uint32_t> SeedDrawing(int r) {
    for (uint32_t seed = 1; seed < 20000; ++seed) {
        // The search reseeds the shared random stream and uses up one draw. Callers must call
        // InitState again with the returned seed, or their next draw will not be r. About one seed
        // in a hundred matches, so the limit of 20000 leaves plenty of room.
        Random::InitState(seed);
        if (Random::Range(0, 100) == r) return seed;
    }
    return std::nullopt;
}
}  // namespace

// Plays whole levels through the real screens with simulated adverts. The accessors look a screen
// up on each call, so tests hold no screen pointer across a launch.
class EndScreensTest : public ::testing::Test {
protected:
    EndUI* win() { return g.Screen<EndUI>("EndUI"); }
    CoinLevelEndUI* bonus() { return g.Screen<CoinLevelEndUI>("CoinLevelEndUI"); }
    ReviveUI* lost() { return g.Screen<ReviveUI>("ReviveUI"); }
    // Asks for the whole chain of parents, so a panel switched on inside a hidden one does not
    // count as active.
    bool Active(const char* path) { return win()->transform()->Find(path)->gameObject()->activeInHierarchy(); }
    // Both flags are needed: one lets the controls react and the other lets touches land on the
    // screen at all.
    bool TakesInput(UIBase* s) { return s->inputGroup()->interactable && s->inputGroup()->blocksRaycasts; }
    // Wins the placed level and waits until the win screen shows.
    void WinAndWait() {
        g.PlayAndEnd(true);
        // The extra 0.05 s is a few frames of margin, so that the delayed opening has surely run.
        g.fx.game.Seconds(EndUI::kShowDelay + 0.05);
    }

    ScreenGame g;
};

TEST_F(EndScreensTest, WinScreenIsHiddenAndDeafForOneAndAHalfSeconds) {
    g.LaunchToStart();
    g.PlayAndEnd(true);
    // The centres are taken while the screen is still hidden, because the point is to tap where
    // its buttons will be.
    Vector2 plain = UITouch::ScreenCentre(win()->plainContinueButton());
    Vector2 box = UITouch::ScreenCentre(win()->boxContinueButton());
    // Silences any earlier win sound, so the check after the loop can only see one started by this
    // win.
    AudioManager::Instance()->Stop("Win");
    // Each pass takes 8 frames, two for each tap and four of waiting. Ten passes make 80 frames,
    // which stays under the 1.5 s delay.
    for (int i = 0; i < 10; ++i) {  // 1.33 s of taps on both continue buttons
        g.touch.Tap(plain);
        g.touch.Tap(box);
        g.fx.game.Frames(4);
    }
    EXPECT_FALSE(g.Shown("EndUI"));
    EXPECT_FALSE(TakesInput(win()));
    EXPECT_FALSE(ScreenGame::SoundPlaying("Win"));
    EXPECT_EQ(GameTools::Level(), 1) << "no tap reached a continue button";
    EXPECT_FALSE(g.Shown("StartUI"));

    // 1.33 s plus 0.2 s is just past the delay, so screen, input and sound must all have switched
    // on together.
    g.fx.game.Seconds(0.2);
    EXPECT_TRUE(g.Shown("EndUI"));
    EXPECT_TRUE(TakesInput(win()));
    EXPECT_TRUE(ScreenGame::SoundPlaying("Win"));
}

TEST_F(EndScreensTest, ContinueClosesTheLevelRaisedAndNeverPaysItsCoins) {
    GameTools::SetCoin(40);
    g.LaunchToStart();
    g.PlayAndEnd(true);
    // Set after the level has ended and before the win screen opens, so a screen that paid
    // collected coins would show up as 45 instead of 40.
    g.level()->AcquisitionCoin = 5;  // picked up in a normal level
    g.fx.game.Seconds(EndUI::kShowDelay + 0.05);
    // Whichever panel the draw gave, its continue button closes the level.
    Button* cont = Active("DontBox") ? win()->plainContinueButton() : win()->boxContinueButton();
    g.touch.Tap(cont);
    EXPECT_EQ(GameTools::Level(), 2);
    EXPECT_EQ(GameTools::Coin(), 40);
    EXPECT_FALSE(g.Shown("EndUI"));
    EXPECT_TRUE(g.Shown("StartUI"));
    EXPECT_NE(g.level()->PlacedLayout(), nullptr) << "the start screen placed level 2";
    EXPECT_EQ(g.top()->levelLabel()->text, "Lv.2");
}

TEST_F(EndScreensTest, PanelFollowsTheKeysAndTheSeededDraw) {
    g.LaunchToStart();
    // Waiting first lets the delayed opening run, so it cannot fire in the middle of the table and
    // change the panel.
    WinAndWait();
    GameTools::SetIsSound(false);  // the win sound draws from the stream when on
    // The table brackets the limit: a draw of 60 still gives the plain panel and 61 gives the box.
    // Three keys win over any draw, shown at both ends of the range. The last case returns to the
    // plain panel, so the key panel must be switched off again.
    struct Case { const char* what; int keys; int draw; const char* panel; } cases[] = {
        {"draw 0", 0, 0, "DontBox"},  {"draw 60", 2, 60, "DontBox"}, {"draw 61", 0, 61, "Box"},
        {"draw 99", 1, 99, "Box"},    {"three keys, draw 99", 3, 99, "GetBallUI"},
        {"three keys, draw 0", 3, 0, "GetBallUI"}, {"back to plain", 0, 5, "DontBox"},
    };
    for (const Case& c : cases) {
        std::optional<uint32_t> seed = SeedDrawing(c.draw);
        ASSERT_TRUE(seed.has_value()) << c.what;
        GameTools::SetKeyCount(c.keys);
        // SeedDrawing used up the wanted number while searching, so the same seed is set again and
        // the next draw gives it.
        Random::InitState(*seed);
        win()->WiatOpen();
        // Every panel is checked, not only the expected one, because a panel left on from the case
        // before would otherwise go unnoticed.
        for (const char* panel : {"Box", "DontBox", "GetBallUI"})
            EXPECT_EQ(Active(panel), std::string(panel) == c.panel) << c.what << ": " << panel;
        EXPECT_EQ(win()->boxToggle()->isOn(), std::string(c.panel) == "Box") << c.what;
        EXPECT_EQ(win()->plainToggle()->isOn(), std::string(c.panel) == "DontBox") << c.what;
        EXPECT_EQ(win()->getBallToggle()->isOn(), std::string(c.panel) == "GetBallUI") << c.what;
        if (std::string(c.panel) == "Box") {
            EXPECT_EQ(win()->boxSkeleton()->currentAnimation(0), "idle1");
            // The prize stays hidden until the box has been opened.
            EXPECT_FALSE(win()->prizeLabel()->gameObject()->activeSelf());
        }
    }
}

TEST_F(EndScreensTest, AWinThatBringsTheKeysToThreeOffersTheKeyChest) {
    GameTools::SetKeyCount(2);
    g.LaunchToStart();
    g.touch.Tap(g.start()->playButton());
    // Starting from two keys and picking up two, the total stops at three, not four.
    g.level()->AcquisitionKey = 2;
    g.level()->EndLevel(true);
    EXPECT_EQ(GameTools::KeyCount(), 3);
    g.fx.game.Seconds(EndUI::kShowDelay + 0.05);
    EXPECT_TRUE(Active("GetBallUI"));
    EXPECT_FALSE(Active("Box"));
    g.touch.Tap(win()->getBallButton());
    EXPECT_FALSE(g.Shown("EndUI"));
    EXPECT_TRUE(g.Shown("RanBoxUI"));
    EXPECT_EQ(GameTools::Level(), 1) << "the key chest closes the level, not this screen";
}

TEST_F(EndScreensTest, TheRewardBoxOpensAfterItsAdvertAndPaysThroughTheTopBar) {
    GameTools::SetCoin(100);
    g.LaunchToStart();
    g.PlayAndEnd(true);
    // Make the draw give the box, whatever ran before.
    g.fx.game.Seconds(EndUI::kShowDelay - 0.1);
    // The win sound takes a draw from the same random stream when sound is on, which would shift
    // the seeded result.
    GameTools::SetIsSound(false);
    // A draw of 80 lies above the limit of 60, so the box comes up.
    Random::InitState(*SeedDrawing(80));
    // The delayed opening is still 0.1 s away. Left in place, it would draw again and could
    // replace the box with another panel.
    win()->CancelInvoke("WiatOpen");
    win()->WiatOpen();
    ASSERT_TRUE(Active("Box"));
    ASSERT_TRUE(AdsCenter::Instance()->IsLoaded()) << "the stand-in SDK has a rewarded advert ready";

    g.touch.Tap(win()->openBoxButton());
    g.fx.game.Seconds(3.1);  // the stand-in advert runs 3 s, then grants its reward
    EXPECT_EQ(win()->boxSkeleton()->currentAnimation(0), "fire1");
    EXPECT_FALSE(TakesInput(win())) << "the box opens with the input off";
    EXPECT_FALSE(win()->prizeLabel()->gameObject()->activeSelf());
    g.touch.Tap(win()->boxContinueButton());
    EXPECT_EQ(GameTools::Level(), 1) << "no press while the box opens";

    // The animation starts when the reward is granted, a little before this wait begins, so a full
    // opening time is enough to reach the prize.
    g.fx.game.Seconds(EndUI::kBoxOpenSeconds);
    ASSERT_TRUE(win()->prizeLabel()->gameObject()->activeSelf());
    int prize = std::stoi(win()->prizeLabel()->text);
    // The prize is random, so the test reads it from the label and checks its limits: whole tens
    // from 200 to 990.
    EXPECT_GE(prize, 200);
    EXPECT_LE(prize, 990);
    EXPECT_EQ(prize % 10, 0);
    // The coins are stored at once and only the label in the top bar counts up, so the balance is
    // already right here.
    EXPECT_EQ(GameTools::Coin(), 100 + prize);
    EXPECT_TRUE(g.Shown("EndUI")) << "the top bar is still counting";

    // Once the count-up is over, the screen closes itself and raises the level without another
    // tap.
    g.fx.game.Seconds(1.6);
    EXPECT_EQ(g.top()->coinLabel()->text, std::to_string(100 + prize));
    EXPECT_EQ(GameTools::Level(), 2);
    EXPECT_FALSE(g.Shown("EndUI"));
    EXPECT_TRUE(g.Shown("StartUI"));
}

TEST_F(EndScreensTest, WithoutAnAdvertTheBoxStaysClosedAndTheScreenKeepsItsInput) {
    // Done before the launch, so that no rewarded advert can have been loaded by the time the
    // screens ask for one.
    NoRewardedAdverts();
    g.LaunchToStart();
    g.PlayAndEnd(true);
    g.fx.game.Seconds(EndUI::kShowDelay - 0.1);
    GameTools::SetIsSound(false);
    Random::InitState(*SeedDrawing(80));
    win()->CancelInvoke("WiatOpen");
    win()->WiatOpen();
    g.touch.Tap(win()->openBoxButton());
    // Longer than the 3 s an advert runs, so one that had started anyway would have paid out by
    // now.
    g.fx.game.Seconds(4);
    EXPECT_EQ(win()->boxSkeleton()->currentAnimation(0), "idle1");
    EXPECT_TRUE(TakesInput(win()));
    // The player must not be stuck: with the box still closed, its continue button goes on to the
    // next level.
    g.touch.Tap(win()->boxContinueButton());
    EXPECT_EQ(GameTools::Level(), 2);
}

// ---- bonus coin level ----

struct BonusCase { int coins; bool won; };

// Runs each test once for every pair of coins and outcome, because a bonus level must end the same
// way whether won or lost.
class BonusLevelEndTest : public ::testing::TestWithParam<BonusCase> {
protected:
    void EndBonusLevel() {
        // Level and coins are set before the launch, since the start screen places the level from
        // the stored number. Level 5 is a coin level, as the check below confirms.
        GameTools::SetLevel(5);
        GameTools::SetCoin(30);
        g.LaunchToStart();
        ASSERT_TRUE(g.level()->IsCoinLevelPlaced());
        g.touch.Tap(g.start()->playButton());
        // The coins must be set before EndLevel, which opens the end screen straight away with
        // this amount on its label.
        g.level()->AcquisitionCoin = GetParam().coins;
        g.level()->EndLevel(GetParam().won);
        ASSERT_TRUE(g.Shown("CoinLevelEndUI")) << "won or lost, a bonus level ends here";
        bonus = g.Screen<CoinLevelEndUI>("CoinLevelEndUI");
        EXPECT_EQ(bonus->coinLabel()->text, std::to_string(GetParam().coins));
    }
    void ExpectClosedAfterTheCountUp(int coinsAfter) {
        EXPECT_FALSE(bonus->inputGroup()->interactable) << "input off while the top bar counts";
        // The payment comes first and the level changes last: coins are stored while the level is
        // still 5, and the step to 6 waits for the count-up.
        EXPECT_EQ(GameTools::Coin(), coinsAfter);
        EXPECT_EQ(GameTools::Level(), 5);
        g.fx.game.Seconds(1.6);
        EXPECT_EQ(g.top()->coinLabel()->text, std::to_string(coinsAfter));
        EXPECT_EQ(GameTools::Level(), 6);
        EXPECT_FALSE(g.Shown("CoinLevelEndUI"));
        EXPECT_TRUE(g.Shown("StartUI"));
    }

    ScreenGame g;
    // Filled in by EndBonusLevel, which each test calls first.
    CoinLevelEndUI* bonus = nullptr;
};

TEST_P(BonusLevelEndTest, CollectPaysTheCoinsOnceAndClosesWithTheLevelRaised) {
    EndBonusLevel();
    g.touch.Tap(bonus->coinButton());
    // With 7 coins the balance goes from 30 to 37.
    ExpectClosedAfterTheCountUp(30 + GetParam().coins);
    g.touch.Tap(bonus->coinButton());  // hidden now: nothing more is paid
    EXPECT_EQ(GameTools::Coin(), 30 + GetParam().coins);
}

TEST_P(BonusLevelEndTest, TheAdvertPaysFiveTimesWhileTheScreenShowsTheSingleAmount) {
    EndBonusLevel();
    ASSERT_TRUE(AdsCenter::Instance()->IsLoaded());
    g.touch.Tap(bonus->adsButton());
    g.fx.game.Seconds(3.05);  // the stand-in advert runs 3 s, then grants its reward
    EXPECT_EQ(bonus->coinLabel()->text, std::to_string(GetParam().coins));
    // With 7 coins the label still says 7 while 35 are paid, so 30 becomes 65.
    ExpectClosedAfterTheCountUp(30 + 5 * GetParam().coins);
}

// Zero coins are included because the screen must close and raise the level even when the top bar
// has nothing to count.
INSTANTIATE_TEST_SUITE_P(Coins, BonusLevelEndTest,
                         ::testing::Values(BonusCase{0, true}, BonusCase{0, false}, BonusCase{7, true},
                                           BonusCase{12, false}));

// ---- lost level ----

TEST_F(EndScreensTest, RetryKeepsTheLevelNumber) {
    GameTools::SetLevel(3);
    g.LaunchToStart();
    // Clears a lose sound left from before, so the check below can only see a new one.
    AudioManager::Instance()->Stop("Lose");
    g.PlayAndEnd(false);
    // Unlike the win screen, this one is up as soon as the level ends, with no wait in between.
    EXPECT_TRUE(g.Shown("ReviveUI"));
    EXPECT_TRUE(ScreenGame::SoundPlaying("Lose"));
    g.touch.Tap(lost()->retryButton());
    EXPECT_EQ(GameTools::Level(), 3);
    EXPECT_FALSE(g.Shown("ReviveUI"));
    EXPECT_TRUE(g.Shown("StartUI"));
    EXPECT_NE(g.level()->PlacedLayout(), nullptr);
}

TEST_F(EndScreensTest, SkipRaisesTheLevelOnlyWhenItsAdvertIsWatched) {
    GameTools::SetLevel(3);
    g.LaunchToStart();
    g.PlayAndEnd(false);
    ASSERT_TRUE(AdsCenter::Instance()->IsLoaded());
    g.touch.Tap(lost()->skipButton());
    EXPECT_TRUE(g.Shown("ReviveUI")) << "nothing happens before the reward";
    // Just past the 3 s advert. The level rises with the reward, not with the tap, which the check
    // before this wait shows.
    g.fx.game.Seconds(3.05);
    EXPECT_EQ(GameTools::Level(), 4);
    EXPECT_FALSE(g.Shown("ReviveUI"));
    EXPECT_TRUE(g.Shown("StartUI"));
}

TEST_F(EndScreensTest, SkipWithoutAnAdvertChangesNothing) {
    NoRewardedAdverts();
    GameTools::SetLevel(3);
    g.LaunchToStart();
    g.PlayAndEnd(false);
    g.touch.Tap(lost()->skipButton());
    g.fx.game.Seconds(4);
    EXPECT_EQ(GameTools::Level(), 3);
    EXPECT_TRUE(g.Shown("ReviveUI"));
    // A refused skip must leave the input on, or the retry tap that follows could not bring the
    // player back to the start screen.
    EXPECT_TRUE(TakesInput(lost()));
    g.touch.Tap(lost()->retryButton());
    EXPECT_EQ(GameTools::Level(), 3);
    EXPECT_TRUE(g.Shown("StartUI"));
}
