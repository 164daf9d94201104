// Progress that a stopped game must keep: a price is saved with what it
// pays for, stored counts never wrap, and out-of-range stored levels play.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "ShopGame.h"
#include "TestEngine.h"
#include "core/GameTools.h"
#include "platform/Button.h"
#include "platform/LogCapture.h"
#include "platform/PlayerPrefs.h"
#include "platform/SettingsStore.h"
#include "screens/CoinLevelEndUI.h"
#include "screens/EndUI.h"
#include "screens/LoadResource.h"
#include "screens/RanBoxUI.h"

using ::testing::Contains;
using ::testing::HasSubstr;

using namespace orvo;

namespace {
// The transactions the store saved, as their JSON text, in order.
std::vector<std::string> Saves(const LogCapture& log) {
    std::vector<std::string> out;
    const std::string prefix = "Settings store: saved ";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // Other log lines are skipped and the order is kept, which lets a test index saves by tap.
    for (const std::string& line : log.texts())
        if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
    return out;
}

// Two strings pick this overload; the one-argument gmock matcher of the same name is used in the
// last test. It is a plain text search, so "KeyCount":1 would also match a count of 10.
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
}  // namespace

// The game plays on a store file, which another connection reads as a
// restarted game would after the process was killed.
class ProgressSafetyTest : public ::testing::Test {
protected:
    // The store is in place before a test launches the game, so start-up already reads from the
    // file. PlayerPrefs gets a raw pointer, while file_ keeps the ownership.
    void SetUp() override {
        file_ = SettingsStore::Open(path());
        PlayerPrefs::SetStore(file_.get());
        GameTools::SetIsSound(false);
    }
    // Runs while file_ is still alive, so PlayerPrefs is not left with a pointer to a destroyed
    // store.
    void TearDown() override { PlayerPrefs::SetStore(nullptr); }
    std::string path() const { return dir_.str() + "/prefs.sqlite3"; }
    // What a game started now would read.
    std::unique_ptr<SettingsStore> Restarted() { return SettingsStore::Open(path()); }

    RanBoxUI* chest() { return g.Screen<RanBoxUI>("RanBoxUI"); }
    // The keys are set before the level is won, and the wait passes the win screen's delay before
    // its button is tapped. A failed ASSERT returns only from this helper, so a caller has to
    // check HasFatalFailure itself.
    void OpenChest() {
        GameTools::SetKeyCount(3);
        g.LaunchToStart();
        g.PlayAndEnd(true);
        g.fx.game.Seconds(EndUI::kShowDelay + 0.05);
        g.touch.Tap(g.Screen<EndUI>("EndUI")->getBallButton());
        ASSERT_TRUE(g.Shown("RanBoxUI"));
    }
    // An opened chest's button is inactive, so a second call after a tap gives the next closed
    // chest, or null when none of that kind is left.
    RanBoxItemScript* ClosedChest(bool ball) {
        for (RanBoxItemScript* c : chest()->chests())
            if (c->isBall() == ball && c->button()->gameObject()->activeSelf()) return c;
        return nullptr;
    }

    // Members are destroyed in reverse order: the game, then the store, then the folder that holds
    // its file.
    TempDir dir_;
    std::unique_ptr<SettingsStore> file_;
    ShopGame g;
};

struct BuyCase {
    const char* name;
    ShopItemEnum kind;
};

class ProgressSafetyPurchaseTest : public ProgressSafetyTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(ProgressSafetyPurchaseTest, APurchaseIsSavedWholeAtTheTapAndTheBlinksOnlyShowIt) {
    const ShopItemEnum kind = GetParam().kind;
    // Either purchase costs 1000 and leaves 1500, enough to pay again, so a double charge would
    // show as 500.
    GameTools::SetCoin(2500);
    g.OpenShop();
    g.GoToPage(static_cast<int>(kind));
    // Adds unlock flags and fragment counts over the kind's names, so one sum serves both cases: a
    // coin ball raises it by one flag, a fragment by one piece. Keys not yet stored count as 0.
    auto owned = [kind](SettingsStore& store) {
        int n = 0;
        for (const std::string& ball : LoadResource::Instance()->BallNamekeyValue[kind])
            n += store.GetInt(ShopItemScript::UnLockKey(ball), 0) + store.GetInt(ShopItemScript::DebrisKey(ball), 0);
        return n;
    };
    const int before = owned(*Restarted());  // "Coin4" is owned from the start
    g.touch.Tap(kind == ShopItemEnum::Coin ? g.shop()->coinButton() : g.shop()->debrisCoinButton());
    ASSERT_FALSE(g.pages()->isTouch()) << "the blinks are still running";

    // Killed here, during the blinks: the file has the price and the ball.
    {
        auto restarted = Restarted();
        EXPECT_EQ(restarted->GetInt("Coin"), 1500);
        EXPECT_EQ(owned(*restarted), before + 1) << "one ball or one fragment, saved with its price";
        EXPECT_EQ(restarted->GetString("NowBall", "Coin4"), "Coin4") << "selected when shown";
    }
    // Reading the file again once the blinks have ended catches a price or an award that is
    // applied a second time by their finish.
    g.fx.game.Seconds(3.5);
    EXPECT_TRUE(g.pages()->isTouch());
    auto restarted = Restarted();
    EXPECT_EQ(restarted->GetInt("Coin"), 1500) << "paid once";
    EXPECT_EQ(owned(*restarted), before + 1) << "awarded once";
}

INSTANTIATE_TEST_SUITE_P(Kinds, ProgressSafetyPurchaseTest,
                         ::testing::Values(BuyCase{"CoinBall", ShopItemEnum::Coin},
                                           BuyCase{"Fragment", ShopItemEnum::Debris}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgressSafetyTest, AChestsKeyIsSavedWithItsPrizeAndLeavingWithTheNextLevel) {
    GameTools::SetCoin(100);
    OpenChest();
    if (HasFatalFailure()) return;
    LogCapture log;
    // Save logging starts only after the chest is open, so the first entry belongs to the first
    // chest tap and not to the launch or the won level.
    file_->set_logSaves(true);

    RanBoxItemScript* coins = ClosedChest(false);
    ASSERT_NE(coins, nullptr);
    const int prize = coins->coin();
    g.touch.Tap(coins->button());
    RanBoxItemScript* ball = ClosedChest(true);
    ASSERT_NE(ball, nullptr);
    const std::string name = ball->ballName();
    g.touch.Tap(ball->button());
    g.touch.Tap(chest()->okButton());
    g.touch.Tap(ClosedChest(false)->button());
    g.touch.Tap(chest()->noButton());

    // The entries follow the taps: the coin chest takes the keys from 3 to 2, the ball chest to 1,
    // the second coin chest to 0, and the rest come from leaving. The first is compared whole, so
    // a prize of 40 must give exactly Coin 140 and KeyCount 2.
    std::vector<std::string> saves = Saves(log);
    ASSERT_GE(saves.size(), 4u);
    EXPECT_EQ(saves[0], "{\"Coin\":" + std::to_string(100 + prize) + ",\"KeyCount\":2}");
    EXPECT_TRUE(Contains(saves[1], "\"" + ShopItemScript::UnLockKey(name) + "\":1") &&
                Contains(saves[1], "\"KeyCount\":1"))
        << saves[1];
    EXPECT_TRUE(Contains(saves[2], "\"KeyCount\":0")) << saves[2];
    // Leaving may save more than once, so the position is left open, but a single entry must hold
    // both values.
    bool leftWithLevel = false;
    for (size_t i = 3; i < saves.size(); ++i)
        leftWithLevel |= Contains(saves[i], "\"KeyCount\":0") && Contains(saves[i], "\"Level\":2");
    EXPECT_TRUE(leftWithLevel) << "the keys reset and the level rise are one save";
    EXPECT_EQ(Restarted()->GetInt("Level"), 2);
}

TEST_F(ProgressSafetyTest, CoinTotalsStopAtTheLargestValueInsteadOfWrapping) {
    // The bonus level's payout, five times over after its advert.
    PlayerPrefs::SetInt("Level", 5);
    GameTools::SetCoin(INT_MAX - 10);
    g.LaunchToStart();
    g.PlayAndEnd(true);
    auto* bonus = g.Screen<CoinLevelEndUI>("CoinLevelEndUI");
    ASSERT_NE(bonus, nullptr);
    // A third of INT_MAX times five, about 3.58 billion, is already past the int range before it
    // is added to the balance. The multiplication and the addition therefore both have to stop at
    // the limit.
    g.level()->AcquisitionCoin = INT_MAX / 3;
    bonus->adsBack();
    EXPECT_EQ(GameTools::Coin(), INT_MAX);
    g.fx.game.Seconds(2.0);

    // The win screen's reward box.
    GameTools::SetCoin(INT_MAX - 5);
    g.PlayAndEnd(true);
    g.fx.game.Seconds(EndUI::kShowDelay + 0.05);
    g.Screen<EndUI>("EndUI")->CoinAim();
    EXPECT_EQ(GameTools::Coin(), INT_MAX);
    g.fx.game.Seconds(2.0);

    // A coin chest.
    GameTools::SetKeyCount(3);
    g.PlayAndEnd(true);
    g.fx.game.Seconds(EndUI::kShowDelay + 0.05);
    g.touch.Tap(g.Screen<EndUI>("EndUI")->getBallButton());
    ASSERT_TRUE(g.Shown("RanBoxUI"));
    // Set after the chest screen is open, so earlier payouts cannot move it; one below the limit,
    // a prize of 2 or more would already wrap.
    GameTools::SetCoin(INT_MAX - 1);
    g.touch.Tap(ClosedChest(false)->button());
    EXPECT_EQ(GameTools::Coin(), INT_MAX);
    EXPECT_EQ(Restarted()->GetInt("Coin"), INT_MAX);
}

struct StoredLevelCase {
    const char* name;
    int stored;
    const char* layout;  // placed at the start screen
    int afterWin;        // stored once the level is won and closed
};

class StoredLevelTest : public ProgressSafetyTest, public ::testing::WithParamInterface<StoredLevelCase> {};

TEST_P(StoredLevelTest, AnyStoredLevelIsPlayedAndClosedWithoutStallingOrOverflowing) {
    const StoredLevelCase& c = GetParam();
    // Stored before the launch, because the start screen already has the level placed behind it.
    PlayerPrefs::SetInt("Level", c.stored);
    g.LaunchToStart();
    ASSERT_NE(g.level()->PlacedLayout(), nullptr) << "a level is placed";
    EXPECT_EQ(g.level()->LayoutName(), c.layout);
    EXPECT_NE(g.level()->_playerScript, nullptr);
    g.PlayAndEnd(true);
    g.level()->LevelClose(true);
    EXPECT_EQ(PlayerPrefs::GetInt("Level", 0), c.afterWin);
    EXPECT_NE(g.level()->PlacedLayout(), nullptr) << "and the next one too";
}

// Zero and -7 play as level 1, so a win stores 2 and not 1 or -6. INT_MAX has no successor and
// must stay as it is.
INSTANTIATE_TEST_SUITE_P(Levels, StoredLevelTest,
                         ::testing::Values(StoredLevelCase{"Zero", 0, "Panl0", 2},
                                           StoredLevelCase{"Negative", -7, "Panl0", 2},
                                           StoredLevelCase{"Largest", INT_MAX, "Panl19", INT_MAX}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgressSafetyTest, AStoredLevelOfTheWrongTypeIsLoggedWithItsKeyAndType) {
    // Capturing begins before the launch so that a warning from start-up is included; Times(1)
    // also fails if later reads repeat it.
    LogCapture log;
    file_->SetString("Level", "12");
    g.LaunchToStart();
    EXPECT_EQ(g.level()->LayoutName(), "Panl0") << "text is no level number: level 1";
    EXPECT_THAT(log.texts(LogLevel::Warning), Contains(HasSubstr("\"Level\" holds text, not an integer")).Times(1));
}
