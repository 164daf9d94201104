// The ball shop: purchases, paging by drags, the random award and its
// blinks, fragments, the bottom panels, and closing back to the level.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "ShopGame.h"
#include "level/PlayerScript.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/Text.h"
#include "platform/Toggle.h"
#include "screens/LoadResource.h"
#include "screens/StartUI.h"

using namespace orvo;

namespace {
bool Active(Transform* t) { return t->gameObject()->activeInHierarchy(); }

// Unlocked balls plus fragments collected, over the kind's items.
int Progress(const std::vector<ShopItemScript*>& items) {
    // A bought ball or a bought fragment raises the sum by 1, so one test can cover both kinds. A
    // fragment that also completes its ball raises it by 2, so compare sums only where no ball is
    // one fragment short.
    int n = 0;
    for (ShopItemScript* item : items) n += (item->IsUnLock() ? 1 : 0) + item->NowDebrisCount();
    return n;
}
}  // namespace

class ShopUITest : public ::testing::Test {
protected:
    void SetUp() override { GameTools::SetIsSound(false); }
    ShopGame g;
};

TEST_F(ShopUITest, OpeningClosesTheTopBarAndShowsTheCoinPage) {
    GameTools::SetCoin(1234);
    g.OpenShop();
    EXPECT_TRUE(g.Shown("ShopUI"));
    EXPECT_FALSE(g.Shown("StartUI"));
    EXPECT_FALSE(g.Shown("TopCoinUI"));
    EXPECT_EQ(g.shop()->coinLabel()->text, "1234");
    EXPECT_EQ(g.pages()->nowItemPoint(), 0);
    EXPECT_TRUE(g.shop()->tab(ShopItemEnum::Coin)->isOn());
    EXPECT_TRUE(Active(g.shop()->panel(ShopItemEnum::Coin)));
    EXPECT_FALSE(Active(g.shop()->panel(ShopItemEnum::Box)));
    EXPECT_FALSE(Active(g.shop()->panel(ShopItemEnum::Debris)));
    EXPECT_EQ(g.ContentX(), 0.0f);
    EXPECT_FLOAT_EQ(g.pages()->pageWidth() + g.pages()->pageInterval(), 720.0f) << "pages one canvas width apart";
}

// coins is the balance stored before the tap. When buys is true the test expects 0 afterwards, so
// coins must then be exactly the price; a larger amount would leave change and fail.
struct PurchaseCase {
    const char* what;
    ShopItemEnum kind;
    int coins;
    bool buys;
};

// Takes WithParamInterface instead of TestWithParam because ShopUITest already derives from
// testing::Test; TestWithParam would bring that base in a second time and make it ambiguous.
class ShopPurchaseTest : public ShopUITest, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(ShopPurchaseTest, ExactlyTheirPriceBuysAndLessDoesNothing) {
    const PurchaseCase& c = GetParam();
    GameTools::SetCoin(c.coins);
    g.OpenShop();
    g.GoToPage(static_cast<int>(c.kind));
    // Compared as a difference, since the count does not start at zero: Coin4 is owned from the
    // beginning.
    int before = Progress(g.AllItems(c.kind));
    Button* buy = c.kind == ShopItemEnum::Coin ? g.shop()->coinButton() : g.shop()->debrisCoinButton();

    g.touch.Tap(buy);
    EXPECT_EQ(GameTools::Coin(), c.buys ? 0 : c.coins);
    EXPECT_EQ(g.shop()->coinLabel()->text, std::to_string(GameTools::Coin()));
    EXPECT_EQ(g.ShopTakesInput(), !c.buys) << "the award freezes the shop";
    // Seven blinks of 0.4 s make 2.8 s, and chaining them can add up to about 0.3 s, so 3.5 s lets
    // the longest award finish. The refused purchases wait as long, to show that nothing arrives
    // late.
    g.fx.game.Seconds(3.5);
    EXPECT_EQ(Progress(g.AllItems(c.kind)), before + (c.buys ? 1 : 0));
    EXPECT_TRUE(g.ShopTakesInput());
    EXPECT_TRUE(g.pages()->isTouch());
}

INSTANTIATE_TEST_SUITE_P(Prices, ShopPurchaseTest,
                         ::testing::Values(PurchaseCase{"CoinBall1000", ShopItemEnum::Coin, 1000, true},
                                           PurchaseCase{"CoinBall999", ShopItemEnum::Coin, 999, false},
                                           PurchaseCase{"Fragment1000", ShopItemEnum::Debris, 1000, true},
                                           PurchaseCase{"Fragment999", ShopItemEnum::Debris, 999, false}),
                         [](const auto& info) { return std::string(info.param.what); });

struct DragCase {
    int fromPage;
    float dx;  // canvas units, negative = to the left
    int toPage;
};

TEST_F(ShopUITest, DragsSnapBackUpToTwentyUnitsAndOtherwisePageByExactlyOne) {
    // -20.9 still snaps back while -21.0 turns the page, so a fraction above twenty does not count
    // as past the limit. The drags of -600 and -5000 cover the other end: however long the drag,
    // it turns one page.
    const DragCase cases[] = {
        {0, -20.0f, 0}, {0, -20.9f, 0}, {0, -21.0f, 1}, {0, -600.0f, 1}, {0, -5000.0f, 1},
        {1, 20.0f, 1},  {1, 21.0f, 0},  {1, -21.0f, 2},
        {0, 21.0f, 0},  {0, 400.0f, 0},  // nothing before the first page
        {2, -21.0f, 2}, {2, -900.0f, 2},  // nor after the last
    };
    g.OpenShop();
    for (const DragCase& c : cases) {
        g.GoToPage(c.fromPage);
        g.Drag(c.dx);
        g.Settle();
        SCOPED_TRACE("from page " + std::to_string(c.fromPage) + " by " + std::to_string(c.dx));
        EXPECT_EQ(g.pages()->nowItemPoint(), c.toPage);
        // Relies on the enum values being the page indexes: Coin 0, Box 1, Debris 2.
        EXPECT_EQ(static_cast<int>(g.pages()->nowShopItemEnum()), c.toPage);
        EXPECT_FLOAT_EQ(g.ContentX(), g.PageX(c.toPage));
        ShopItemEnum kind = static_cast<ShopItemEnum>(c.toPage);
        EXPECT_TRUE(g.shop()->tab(kind)->isOn());
        EXPECT_EQ(g.shop()->nowKind(), kind);
        for (ShopItemEnum k : kShopItemKinds) EXPECT_EQ(Active(g.shop()->panel(k)), k == kind);
        EXPECT_TRUE(g.ShopTakesInput());
    }
}

TEST_F(ShopUITest, AFingerSwipingOverThePagesTurnsThemThroughTheEventSystem) {
    g.OpenShop();
    Vector2 p = UITouch::ScreenCentre(g.AllItems(ShopItemEnum::Coin)[4]->toggle());
    // The finger lands on an item and moves 30 to the left in each of ten frames, 300 in total and
    // far past the twenty-unit limit. Running a frame after every step lets the event system see a
    // path instead of a single jump.
    g.touch.Down(p);
    for (int i = 1; i <= 10; ++i) {
        g.fx.game.engine().input().SetPointer(true, {p.x - 30.0f * i, p.y});
        g.fx.game.Frames(1);
    }
    g.touch.Up({p.x - 300.0f, p.y});
    g.Settle();
    EXPECT_EQ(g.pages()->nowItemPoint(), 1);
    EXPECT_TRUE(g.shop()->tab(ShopItemEnum::Box)->isOn());
    EXPECT_NE(GameTools::NowBall(), "Coin6") << "a swipe over an item is no tap on it";
}

TEST_F(ShopUITest, APageMoveRunsAtSixHundredUnitsASecondWithTheShopFrozen) {
    g.OpenShop();
    g.pages()->SetNowItemPoint(1);  // 720 units: 1.2 s
    // The move needs 720 / 600 = 1.2 s. The checks fall at about 0.6 s (halfway), 1.1 s (nearly
    // there, still frozen) and 1.25 s (done), so a new page distance or speed means choosing new
    // times.
    g.fx.game.Seconds(0.6);
    EXPECT_FALSE(g.pages()->isTouch());
    EXPECT_FALSE(g.ShopTakesInput());
    float midway = g.ContentX();
    g.Drag(-300.0f);
    EXPECT_EQ(g.pages()->nowItemPoint(), 1) << "drags are ignored during the move";
    g.fx.game.Seconds(0.5);
    EXPECT_LT(g.ContentX(), midway);
    EXPECT_GT(g.ContentX(), g.PageX(1));
    EXPECT_FALSE(g.ShopTakesInput());
    g.fx.game.Seconds(0.15);
    EXPECT_FLOAT_EQ(g.ContentX(), g.PageX(1));
    EXPECT_TRUE(g.pages()->isTouch());
    EXPECT_TRUE(g.ShopTakesInput());
}

TEST_F(ShopUITest, ASnapAlreadyOnTargetLeavesTheInputAsItWas) {
    g.OpenShop();
    // Both states are tried because a move that switched input on at its end would pass with true
    // alone, and one that left it off would pass with false alone.
    for (bool input : {false, true}) {
        g.shop()->SetTriggerVisible(input);
        g.pages()->MoveToNowItem();
        g.Drag(0.0f);
        EXPECT_EQ(g.ShopTakesInput(), input);
        EXPECT_TRUE(g.pages()->isTouch());
        EXPECT_EQ(g.ContentX(), 0.0f);
    }
}

TEST(ShopItemScriptTest, ADebrisBallNeedsItsNameNumberPlusOneFragments) {
    // The number after the first underscore counts, plus one: 9 gives 10 and 007 gives 8. It must
    // be digits only, so a sign, a space, a letter or an empty part gives nullopt, as does a
    // number too large for int. The part after it may be absent, as in Debris_12.
    struct Case { const char* name; std::optional<int> needed; } cases[] = {
        {"Debris_4_Flame", 5}, {"Debris_9_Galaxy", 10}, {"Debris_0_Dust", 1}, {"Debris_12", 13}, {"Debris_007_X", 8},
        {"Debris_x_Flame", std::nullopt}, {"Debris__Flame", std::nullopt}, {"Debris", std::nullopt},
        {"Debris_-1_Flame", std::nullopt}, {"Debris_4a_Flame", std::nullopt}, {"Debris_ 4_Flame", std::nullopt},
        {"Debris_99999999999_Big", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ShopItemScript::DebrisCountOf(c.name), c.needed) << c.name;
}

TEST_F(ShopUITest, TheTenthFragmentOfANineBallUnlocksSelectsAndHidesTheCounter) {
    g.OpenShop();
    ShopItemScript* galaxy = g.Item(ShopItemEnum::Debris, "Debris_9_Galaxy");
    ASSERT_NE(galaxy, nullptr);
    EXPECT_EQ(galaxy->debrisCount(), 10);
    EXPECT_EQ(galaxy->counter()->text, "0/10");
    EXPECT_TRUE(Active(galaxy->counter()->transform()->parent()));
    EXPECT_FALSE(galaxy->picture()->gameObject()->activeSelf());
    EXPECT_FALSE(galaxy->toggle()->interactable);

    // Nine is one short of the ten needed, so Coin4, the ball in use from the start, has to stay
    // selected.
    for (int i = 0; i < 9; ++i) galaxy->AddDebris();
    EXPECT_EQ(galaxy->counter()->text, "9/10");
    EXPECT_FALSE(galaxy->IsUnLock());
    EXPECT_EQ(GameTools::NowBall(), "Coin4");

    galaxy->AddDebris();
    EXPECT_TRUE(ShopGame::IsUnlocked("Debris_9_Galaxy"));
    // The stored key is NowDebrisCount followed directly by the item name. The count stays at 10
    // after the unlock instead of being cleared.
    EXPECT_EQ(PlayerPrefs::GetInt("NowDebrisCountDebris_9_Galaxy", 0), 10);
    EXPECT_EQ(GameTools::NowBall(), "Debris_9_Galaxy");
    EXPECT_TRUE(galaxy->toggle()->isOn());
    EXPECT_TRUE(galaxy->toggle()->interactable);
    EXPECT_TRUE(galaxy->picture()->gameObject()->activeSelf());
    EXPECT_FALSE(galaxy->counter()->transform()->parent()->gameObject()->activeSelf());
    EXPECT_FALSE(g.Item(ShopItemEnum::Coin, "Coin4")->toggle()->isOn()) << "one selected ball";
}

TEST_F(ShopUITest, FragmentsCollectedEarlierShowOnTheCounterAtTheStart) {
    PlayerPrefs::SetInt("NowDebrisCountDebris_4_Flame", 3);
    g.OpenShop();
    EXPECT_EQ(g.Item(ShopItemEnum::Debris, "Debris_4_Flame")->counter()->text, "3/5");
}

TEST_F(ShopUITest, AnAwardAmongSeveralBlinksFourRandomOnesThenThreeTimesTheWinner) {
    GameTools::SetCoin(1000);
    g.OpenShop();
    // Taken before the purchase, because the winner drops out of the locked list afterwards. The
    // same list later shows that exactly one of these balls was unlocked.
    std::vector<ShopItemScript*> locked = g.pages()->LockedItems(ShopItemEnum::Coin);
    ASSERT_GE(locked.size(), 2u);
    std::set<std::string> candidates;
    for (ShopItemScript* item : locked) candidates.insert(item->itemName());

    g.touch.Tap(g.shop()->coinButton());
    std::vector<ShopGame::Peak> peaks = g.WatchBlinks(ShopItemEnum::Coin, 3.2);
    ASSERT_EQ(peaks.size(), 7u);
    for (const auto& p : peaks) EXPECT_TRUE(candidates.count(p.item)) << p.item << " is no locked ball";
    const std::string winner = peaks[4].item;
    EXPECT_EQ(peaks[5].item, winner);
    EXPECT_EQ(peaks[6].item, winner);
    // Each blink peaks 0.2 s after it starts and takes 0.4 s.
    EXPECT_NEAR(peaks[0].time, 0.2, 0.06);
    // The seventh blink starts after six full ones: 6 * 0.4 + 0.2 = 2.6 s. The tolerance is wider
    // than for the first peak because each chained blink may begin a frame late and the delays add
    // up.
    EXPECT_NEAR(peaks[6].time, 2.6, 0.25);

    int unlocked = 0;
    for (ShopItemScript* item : locked) unlocked += item->IsUnLock() ? 1 : 0;
    EXPECT_EQ(unlocked, 1);
    EXPECT_TRUE(ShopGame::IsUnlocked(winner));
    EXPECT_EQ(GameTools::NowBall(), winner);
    EXPECT_TRUE(g.ShopTakesInput());
}

TEST_F(ShopUITest, TheAwardTakesTwoPointEightSecondsAndOnlyThenUnfreezes) {
    GameTools::SetCoin(1000);
    g.OpenShop();
    g.touch.Tap(g.shop()->coinButton());
    // The frame of the click already runs the first step of the first blink.
    double t = 1.0 / 60.0;
    // A change of the current ball marks the end of the award. The limit of 5 s makes a missing
    // award fail the checks below instead of looping without end.
    while (GameTools::NowBall() == "Coin4" && t < 5) {
        EXPECT_FALSE(g.ShopTakesInput());
        g.fx.game.Frames(1);
        t += 1.0 / 60.0;
    }
    EXPECT_GE(t, 2.8 - 1e-6);
    EXPECT_LT(t, 2.8 + 0.3) << "one frame of latency per chained blink at most";
    EXPECT_TRUE(g.ShopTakesInput());
}

TEST_F(ShopUITest, WithOneLockedBallTheAwardIsThreeBlinksOnIt) {
    // Together with Coin4, owned from the start, this leaves Coin6 as the only candidate. The
    // random blinks drop out, so the award lasts 3 * 0.4 = 1.2 s and the 2 s of watching cover it.
    for (const char* name : {"Coin1", "Coin2", "Coin3", "Coin5"}) ShopGame::Unlock(name);
    GameTools::SetCoin(1500);
    g.OpenShop();
    g.touch.Tap(g.shop()->coinButton());
    std::vector<ShopGame::Peak> peaks = g.WatchBlinks(ShopItemEnum::Coin, 2.0);
    ASSERT_EQ(peaks.size(), 3u);
    for (const auto& p : peaks) EXPECT_EQ(p.item, "Coin6");
    EXPECT_TRUE(ShopGame::IsUnlocked("Coin6"));
    EXPECT_EQ(GameTools::NowBall(), "Coin6");
    EXPECT_EQ(GameTools::Coin(), 500);
    EXPECT_TRUE(g.ShopTakesInput());
}

TEST_F(ShopUITest, AKindFinishedInAnEarlierRunHasNoPanelAndItsPurchaseTakesNoCoins) {
    for (const auto& name : std::vector<std::string>{"Coin1", "Coin2", "Coin3", "Coin5", "Coin6"}) ShopGame::Unlock(name);
    GameTools::SetCoin(5000);
    g.OpenShop();
    EXPECT_TRUE(g.shop()->tab(ShopItemEnum::Coin)->isOn());
    EXPECT_FALSE(Active(g.shop()->panel(ShopItemEnum::Coin)));
    g.shop()->OnCoinBut();
    g.fx.game.Seconds(3.5);
    EXPECT_EQ(GameTools::Coin(), 5000);
    EXPECT_TRUE(g.ShopTakesInput());
    // Leaving and returning makes the shop choose its panels again, which must not bring the
    // finished one back.
    g.GoToPage(1);
    g.GoToPage(0);
    EXPECT_FALSE(Active(g.shop()->panel(ShopItemEnum::Coin)));
    EXPECT_TRUE(g.Shown("ShopUI"));
}

struct LastBallCase {
    ShopItemEnum kind;
    const char* last;
};

class ShopLastBallTest : public ShopUITest, public ::testing::WithParamInterface<LastBallCase> {};

TEST_P(ShopLastBallTest, TheLastBallOfAKindHidesItsPanelForTheRestOfTheRun) {
    const LastBallCase& c = GetParam();
    LoadResource::Instance()->LoadBallSprite();
    // Unlocks the whole kind except the ball under test, before the shop opens. The names come
    // from the loader, so LoadBallSprite has to run first.
    for (const std::string& name : LoadResource::Instance()->BallNamekeyValue[c.kind])
        if (name != c.last) ShopGame::Unlock(name);
    // Debris_1_Moon needs 1 + 1 = 2 fragments; with one stored, a single purchase completes it.
    PlayerPrefs::SetInt("NowDebrisCountDebris_1_Moon", 1);
    GameTools::SetCoin(1000);
    g.OpenShop();
    int page = static_cast<int>(c.kind);
    g.GoToPage(page);
    ASSERT_TRUE(Active(g.shop()->panel(c.kind)));

    // The box ball is unlocked by a direct call, and the checks follow without a wait. The other
    // two go through a purchase, whose award on a single remaining ball takes about 1.2 s.
    if (c.kind == ShopItemEnum::Box) {
        g.pages()->UnlockBoxBoll(c.last);
    } else {
        g.touch.Tap(c.kind == ShopItemEnum::Coin ? g.shop()->coinButton() : g.shop()->debrisCoinButton());
        g.fx.game.Seconds(2.0);
    }
    EXPECT_TRUE(ShopGame::IsUnlocked(c.last));
    EXPECT_EQ(GameTools::NowBall(), c.last);
    EXPECT_FALSE(Active(g.shop()->panel(c.kind)));
    g.GoToPage(page == 0 ? 1 : 0);
    g.GoToPage(page);
    EXPECT_TRUE(g.shop()->tab(c.kind)->isOn());
    EXPECT_FALSE(Active(g.shop()->panel(c.kind))) << "still hidden after paging back";
}

INSTANTIATE_TEST_SUITE_P(Kinds, ShopLastBallTest,
                         ::testing::Values(LastBallCase{ShopItemEnum::Coin, "Coin3"},
                                           LastBallCase{ShopItemEnum::Box, "Box5"},
                                           LastBallCase{ShopItemEnum::Debris, "Debris_1_Moon"}),
                         [](const auto& info) { return std::string(ShopItemEnumName(info.param.kind)); });

TEST_F(ShopUITest, SelectingABallSwitchesTheModelAndClosingPlacesItInTheWaitingLevel) {
    ShopGame::Unlock("Coin1");
    g.OpenShop();
    Transform* models = g.shop()->ballShow();
    // Returns names instead of a count, so one comparison shows both that a single model is
    // visible and that it is the right one.
    auto shownModels = [&] {
        std::vector<std::string> shown;
        for (Transform* m : models->children())
            if (m->gameObject()->activeSelf()) shown.push_back(m->gameObject()->name());
        return shown;
    };
    EXPECT_EQ(shownModels(), std::vector<std::string>{"Coin4"});
    ShopItemScript* coin1 = g.Item(ShopItemEnum::Coin, "Coin1");
    g.touch.Tap(coin1->toggle());
    EXPECT_EQ(GameTools::NowBall(), "Coin1");
    EXPECT_EQ(shownModels(), std::vector<std::string>{"Coin1"});
    EXPECT_FALSE(g.Item(ShopItemEnum::Coin, "Coin4")->toggle()->isOn());

    g.touch.Tap(g.AllItems(ShopItemEnum::Coin)[2]->toggle());
    EXPECT_EQ(GameTools::NowBall(), "Coin1") << "a locked ball cannot be selected";

    // Kept because closing the shop puts another ball into _playerScript; the previous one must
    // end up switched off, or two balls would stand in the level.
    PlayerScript* oldBall = g.level()->_playerScript.get();
    g.touch.Tap(g.shop()->closeButton());
    EXPECT_FALSE(g.Shown("ShopUI"));
    EXPECT_TRUE(g.Shown("StartUI"));
    EXPECT_TRUE(g.Shown("TopCoinUI"));
    ASSERT_NE(g.level()->_playerScript, nullptr);
    EXPECT_EQ(g.level()->_playerScript->gameObject()->name(), "Coin1");
    EXPECT_TRUE(g.level()->_playerScript->gameObject()->activeSelf());
    EXPECT_FALSE(oldBall->gameObject()->activeSelf());
    EXPECT_FALSE(g.level()->IsPlay());
    EXPECT_EQ(GameTools::Level(), 1);
}

TEST_F(ShopUITest, TheKeySlotsFollowTheStoredKeysWhileTheShopIsOpen) {
    GameTools::SetKeyCount(1);
    g.OpenShop();
    g.GoToPage(1);
    // Reads the toggles anew at each call. No frames run between SetKeyCount and the check, so the
    // slots have to change within the setter's own call.
    auto lit = [&] {
        std::vector<bool> on;
        for (Toggle* t : g.shop()->keySlots()) on.push_back(t->isOn());
        return on;
    };
    EXPECT_EQ(lit(), (std::vector<bool>{true, false, false}));
    GameTools::SetKeyCount(3);
    EXPECT_EQ(lit(), (std::vector<bool>{true, true, true}));
    GameTools::SetKeyCount(0);
    EXPECT_EQ(lit(), (std::vector<bool>{false, false, false}));
}

TEST_F(ShopUITest, TheShownBallTurnsTenDegreesASecondOnlyWhileTheShopIsOpen) {
    g.OpenShop();
    Transform* models = g.shop()->ballShow();
    Quaternion start = models->localRotation();
    g.fx.game.Seconds(1.0);
    // Expresses the turned forward axis relative to the starting rotation; the angle of its x and
    // z parts is the yaw. Minus ten means turning from z towards negative x, and 0.3 degrees
    // allows for nearly two frames at a sixtieth of a second.
    Vector3 f = Quaternion::Inverse(start) * (models->localRotation() * Vector3(0, 0, 1));
    EXPECT_NEAR(std::atan2(f.x, f.z) * 180.0 / M_PI, -10.0, 0.3);
    g.touch.Tap(g.shop()->closeButton());
    Quaternion closed = models->localRotation();
    g.fx.game.Seconds(1.0);
    EXPECT_EQ(models->localRotation(), closed);
}
