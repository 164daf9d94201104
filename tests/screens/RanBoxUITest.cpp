// The key chest: its prizes, the turns of three openings, the advert refill,
// the new-ball panel and leaving to the next level.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "ScreenGame.h"
#include "ads/AdsCenter.h"
#include "core/GameTools.h"
#include "level/PlayerScript.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "platform/SkeletonGraphic.h"
#include "platform/Text.h"
#include "screens/EndUI.h"
#include "screens/LoadResource.h"
#include "screens/RanBoxUI.h"
#include "screens/ShopItemScript.h"

using namespace orvo;

namespace {
// Drives the key chest screen by taps through a whole visit: prizes are dealt, three keys pay for
// three openings, an advert buys three more, and leaving starts the next level. OpenChest has to
// come first, since it wins the level that leads to the screen. The other helpers then pick chests
// by prize kind and by whether their button is still active. ExpectTurnOpen and ExpectTurnOver
// describe the two opposite states of grid and panels, and WatchAdvert belongs between them, after
// a turn has ended and while its button is offered.
bool Active(Transform* t) { return t->gameObject()->activeInHierarchy(); }

// Reads each model's own active flag, not its parents', so the chosen model is named even while
// the panel around it is hidden.
std::vector<std::string> ShownModels(Transform* holder) {
    std::vector<std::string> shown;
    for (Transform* m : holder->children())
        if (m->gameObject()->activeSelf()) shown.push_back(m->gameObject()->name());
    return shown;
}

// Loads the sprites itself because a test calls it before the game is launched.
std::vector<std::string> BoxBalls() {
    LoadResource::Instance()->LoadBallSprite();
    return LoadResource::Instance()->BallNamekeyValue[ShopItemEnum::Box];
}

bool Unlocked(const std::string& name) { return PlayerPrefs::GetInt(ShopItemScript::UnLockKey(name), 0) == 1; }
}  // namespace

class RanBoxUITest : public ::testing::Test {
protected:
    void SetUp() override { GameTools::SetIsSound(false); }

    RanBoxUI* chest() { return g.Screen<RanBoxUI>("RanBoxUI"); }
    // A won level with three keys, then the win screen's get-ball button.
    void OpenChest() {
        GameTools::SetKeyCount(3);
        g.LaunchToStart();
        g.PlayAndEnd(true);
        g.fx.game.Seconds(EndUI::kShowDelay + 0.05);
        g.touch.Tap(g.Screen<EndUI>("EndUI")->getBallButton());
        ASSERT_TRUE(g.Shown("RanBoxUI"));
    }
    bool GridTakesTouches() { return CanvasGroup::AllowsRaycasts(chest()->gridInput()->gameObject()); }
    // Keeps the order of chests(), and leaves out opened chests because their buttons are
    // inactive.
    std::vector<RanBoxItemScript*> Closed(bool wantBall) {
        std::vector<RanBoxItemScript*> out;
        for (RanBoxItemScript* c : chest()->chests())
            if (c->isBall() == wantBall && c->button()->gameObject()->activeSelf()) out.push_back(c);
        return out;
    }
    // Finds the ball chest whether opened or not, unlike Closed(true), which is empty after its
    // tap. Null means that all the chests hold coins.
    RanBoxItemScript* BallChest() {
        for (RanBoxItemScript* c : chest()->chests())
            if (c->isBall()) return c;
        return nullptr;
    }
    // Opens n closed chests by tapping them, coin chests first; the ball
    // chest's new-ball panel is closed with its button.
    void OpenCoinChests(int n) {
        // The list is rebuilt for each opening because the last tap took a chest out of it. The
        // ball chest is used only when no closed coin chest is left.
        for (int i = 0; i < n; ++i) {
            std::vector<RanBoxItemScript*> closed = Closed(false);
            if (closed.empty()) closed = Closed(true);
            ASSERT_FALSE(closed.empty());
            g.touch.Tap(closed.front()->button());
            // The panel is closed at once so that the next round's tap can reach the grid.
            if (Active(chest()->newBallPanel())) g.touch.Tap(chest()->okButton());
        }
    }
    // Waits frame by frame for at most 120 frames, about two seconds, and then asserts that an
    // advert is there. A load that never comes thus fails here and not later as missing keys.
    void WatchAdvert() {
        // The stand-in SDK loads the next rewarded advert half a second after the last one.
        for (int i = 0; i < 120 && !AdsCenter::Instance()->IsLoaded(); ++i) g.fx.game.Frames(1);
        ASSERT_TRUE(AdsCenter::Instance()->IsLoaded());
        g.touch.Tap(chest()->adsButton());
        g.fx.game.Seconds(3.2);  // the stand-in advert runs 3 s, then grants its reward
    }
    // The advert is offered after the first and second turns; pass false once the ninth chest has
    // been opened.
    void ExpectTurnOver(bool advertOffered) {
        EXPECT_FALSE(GridTakesTouches());
        EXPECT_FALSE(Active(chest()->startPanel()));
        EXPECT_TRUE(Active(chest()->againPanel()));
        EXPECT_TRUE(Active(chest()->noButton()->transform()));
        EXPECT_EQ(Active(chest()->adsButton()->transform()), advertOffered);
    }
    void ExpectTurnOpen() {
        EXPECT_TRUE(GridTakesTouches());
        EXPECT_TRUE(Active(chest()->startPanel()));
        EXPECT_FALSE(Active(chest()->againPanel()));
    }

    ScreenGame g;
};

TEST_F(RanBoxUITest, EveryVisitHasExactlyOneBallChestAndCoinPrizesFromTenTo89) {
    OpenChest();
    std::set<int> ballPositions;
    // Both start outside the prize range of 10 to 89, so the first coin chest replaces them.
    int lowest = 100, highest = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        // Fixed seeds make each deal repeatable, and calling Open again deals new prizes without
        // playing another level.
        Random::InitState(seed);
        chest()->Open();
        int balls = 0;
        for (size_t i = 0; i < chest()->chests().size(); ++i) {
            RanBoxItemScript* c = chest()->chests()[i];
            EXPECT_TRUE(Active(c->button()->transform()));
            EXPECT_EQ(c->box()->currentAnimation(0), "idle1");
            if (c->isBall()) {
                ++balls;
                ballPositions.insert(static_cast<int>(i));
                EXPECT_FALSE(Unlocked(c->ballName())) << "the prize is a ball not yet won";
                EXPECT_TRUE(Active(c->ballAward()));
                EXPECT_FALSE(Active(c->coinAward()));
                EXPECT_EQ(c->ballAward()->gameObject()->GetComponent<Image>()->sprite,
                          LoadResource::Instance()->GetBallSprite(ShopItemEnum::Box, c->ballName()));
                EXPECT_EQ(ShownModels(chest()->ballShow()), std::vector<std::string>{c->ballName()});
                EXPECT_TRUE(Active(chest()->ballShow()));
                // The panel is still closed here; its model is chosen when the prizes are dealt,
                // not when the ball chest is tapped.
                EXPECT_EQ(ShownModels(chest()->newBallShow()), std::vector<std::string>{c->ballName()});
            } else {
                EXPECT_GE(c->coin(), 10);
                EXPECT_LE(c->coin(), 89);
                lowest = std::min(lowest, c->coin());
                highest = std::max(highest, c->coin());
                EXPECT_TRUE(Active(c->coinAward()));
                EXPECT_FALSE(Active(c->ballAward()));
                EXPECT_EQ(c->coinAward()->GetChild(0)->gameObject()->GetComponent<Text>()->text, std::to_string(c->coin()));
            }
        }
        EXPECT_EQ(balls, 1) << "seed " << seed;
    }
    EXPECT_GE(chest()->chests().size(), 9u);
    EXPECT_GT(ballPositions.size(), 4u) << "the ball chest moves around";
    // Forty deals with at least eight coin chests give 320 prizes or more, enough to expect some
    // in the lowest and highest ten values.
    EXPECT_LT(lowest, 20);
    EXPECT_GT(highest, 79);
}

TEST_F(RanBoxUITest, AfterThreeOpeningsTheGridIsDeafAndAgainOffersBothButtons) {
    GameTools::SetCoin(0);
    OpenChest();
    EXPECT_FALSE(g.Shown("TopCoinUI"));
    ExpectTurnOpen();
    int paid = 0;
    for (int i = 0; i < 3; ++i) {
        RanBoxItemScript* c = Closed(false).front();
        // Prizes are summed as they are opened, so the balance is checked after each tap and a
        // late or doubled payment shows at once. The keys go 2, 1, 0.
        paid += c->coin();
        g.touch.Tap(c->button());
        EXPECT_EQ(GameTools::Coin(), paid) << "coin prizes are paid at once";
        EXPECT_EQ(GameTools::KeyCount(), 2 - i);
        EXPECT_EQ(c->box()->currentAnimation(0), "fire1");
        EXPECT_FALSE(c->button()->gameObject()->activeSelf()) << "an opened chest takes no more presses";
    }
    ExpectTurnOver(true);

    // This chest's own button is still active, so it is the grid that must refuse the tap:
    // animation, opening count, coins and keys all stay as they were.
    RanBoxItemScript* fourth = Closed(false).front();
    g.touch.Tap(fourth->button());
    EXPECT_EQ(fourth->box()->currentAnimation(0), "idle1");
    EXPECT_EQ(chest()->totalOpenCount(), 3);
    EXPECT_EQ(GameTools::Coin(), paid);
    EXPECT_EQ(GameTools::KeyCount(), 0);
}

TEST_F(RanBoxUITest, AGrantedAdvertGivesExactlyThreeKeysAndKeepsTheUnopenedPrizes) {
    OpenChest();
    OpenCoinChests(3);
    // Remembers each closed chest with its prize, because a refill that dealt again, as Open does,
    // would change these amounts.
    std::vector<std::pair<RanBoxItemScript*, int>> unopened;
    std::string ball = BallChest()->ballName();
    for (RanBoxItemScript* c : Closed(false)) unopened.push_back({c, c->coin()});

    WatchAdvert();
    EXPECT_EQ(GameTools::KeyCount(), 3);
    ExpectTurnOpen();
    for (auto& [c, coin] : unopened) {
        EXPECT_EQ(c->coin(), coin);
        EXPECT_TRUE(c->button()->gameObject()->activeSelf());
    }
    EXPECT_EQ(BallChest()->ballName(), ball);
    // Coin and ball chests that are still closed add up to three fewer than all, so the refill has
    // not closed an opened one.
    EXPECT_EQ(Closed(false).size() + Closed(true).size(), chest()->chests().size() - 3) << "opened chests stay open";

    OpenCoinChests(3);
    ExpectTurnOver(true);
    EXPECT_EQ(GameTools::KeyCount(), 0);
}

TEST_F(RanBoxUITest, AfterTheNinthOpeningOnlyTheWayOutIsLeft) {
    OpenChest();
    OpenCoinChests(3);
    WatchAdvert();
    OpenCoinChests(3);
    WatchAdvert();
    // With nine chests, 3 + 3 + 2 openings use up the eight coin chests and leave the ball chest
    // for the ninth.
    OpenCoinChests(2);
    ExpectTurnOpen();
    // Tapped directly and not through the helper, so the new-ball panel stays open while the end
    // of the last turn is checked.
    g.touch.Tap(BallChest()->button());
    EXPECT_EQ(chest()->totalOpenCount(), 9);
    ExpectTurnOver(false);
    EXPECT_EQ(GameTools::KeyCount(), 0);
}

struct LeaveCase {
    const char* what;
    int adverts;  // turns bought with an advert before leaving
};

class RanBoxLeaveTest : public RanBoxUITest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(RanBoxLeaveTest, LeavingLeavesNoKeysAndGoesOnToTheNextLevel) {
    OpenChest();
    OpenCoinChests(3);
    // Two adverts make 3 + 2 * 3 = 9 openings, which covers leaving with the advert button already
    // withdrawn.
    for (int i = 0; i < GetParam().adverts; ++i) {
        WatchAdvert();
        OpenCoinChests(3);
    }
    g.touch.Tap(chest()->noButton());
    EXPECT_EQ(GameTools::KeyCount(), 0);
    EXPECT_EQ(GameTools::Level(), 2);
    EXPECT_FALSE(g.Shown("RanBoxUI"));
    EXPECT_TRUE(g.Shown("StartUI"));
    EXPECT_TRUE(g.Shown("TopCoinUI"));
    EXPECT_EQ(g.top()->coinLabel()->text, std::to_string(GameTools::Coin()));
    // The screen is hidden by now, so the button's own flag is read. After nine openings the
    // button was off, and leaving has to turn it on again.
    EXPECT_TRUE(chest()->adsButton()->gameObject()->activeSelf()) << "ready for the next visit";
    EXPECT_FALSE(chest()->isShow());
}

INSTANTIATE_TEST_SUITE_P(Turns, RanBoxLeaveTest,
                         ::testing::Values(LeaveCase{"AfterOneTurn", 0}, LeaveCase{"AfterAllThreeTurns", 2}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(RanBoxUITest, TheBallChestUnlocksAndSelectsItsBallThoughTheShopWasNeverOpened) {
    GameTools::SetCoin(50);
    OpenChest();
    EXPECT_FALSE(g.Shown("ShopUI"));
    RanBoxItemScript* c = BallChest();
    ASSERT_NE(c, nullptr);
    // Takes a copy of the name, since it is compared again after the chest is opened and the next
    // level is placed.
    std::string ball = c->ballName();
    EXPECT_FALSE(Active(chest()->newBallPanel()));

    g.touch.Tap(c->button());
    EXPECT_TRUE(Active(chest()->newBallPanel()));
    EXPECT_EQ(ShownModels(chest()->newBallShow()), std::vector<std::string>{ball});
    EXPECT_FALSE(Active(chest()->ballShow())) << "the won prize's preview goes";
    EXPECT_TRUE(Unlocked(ball));
    EXPECT_EQ(GameTools::NowBall(), ball);
    EXPECT_EQ(GameTools::Coin(), 50);
    EXPECT_EQ(GameTools::KeyCount(), 2);
    EXPECT_FALSE(g.Shown("ShopUI")) << "the shop is only built, hidden";

    g.touch.Tap(chest()->okButton());
    EXPECT_FALSE(Active(chest()->newBallPanel()));
    // Uses up the two keys left after the ball chest, so the turn ends and the way out is shown.
    OpenCoinChests(2);
    g.touch.Tap(chest()->noButton());
    ASSERT_NE(g.level()->_playerScript, nullptr);
    // The player object carries the name of its ball, which shows that the selection reached the
    // level and not just the stored setting.
    EXPECT_EQ(g.level()->_playerScript->gameObject()->name(), ball) << "the next level is played with it";
}

TEST_F(RanBoxUITest, WithEveryChestBallOwnedTheBallChestHoldsCoinsLikeTheOthers) {
    // Must come before the chest is opened, because the prizes are dealt then from the balls still
    // locked.
    for (const std::string& name : BoxBalls()) PlayerPrefs::SetInt(ShopItemScript::UnLockKey(name), 1);
    OpenChest();
    for (RanBoxItemScript* c : chest()->chests()) {
        EXPECT_FALSE(c->isBall());
        EXPECT_GE(c->coin(), 10);
        EXPECT_LE(c->coin(), 89);
    }
    EXPECT_TRUE(ShownModels(chest()->ballShow()).empty());
    EXPECT_TRUE(ShownModels(chest()->newBallShow()).empty());
    EXPECT_FALSE(Active(chest()->ballShow())) << "no ball preview without a ball prize";
    OpenCoinChests(3);
    EXPECT_FALSE(Active(chest()->newBallPanel()));
    // "Coin4" is still the selected ball, so coin chests have not touched the selection.
    EXPECT_EQ(GameTools::NowBall(), "Coin4");
}

TEST_F(RanBoxUITest, ThePrizeModelsTurnTenDegreesASecondWhileTheChestIsOpen) {
    OpenChest();
    Quaternion start = chest()->ballShow()->localRotation();
    g.fx.game.Seconds(1.0);
    // Undoing the start rotation leaves only the turn made during the second, whatever angle the
    // model began at. Applied to the forward vector, a turn of -10 degrees gives x of about -0.174
    // and z of about 0.985, and atan2 turns these back into -10. The tolerance of 0.3 allows for a
    // frame more or less, which is about 0.17 degrees at 60 frames a second.
    Vector3 f = Quaternion::Inverse(start) * (chest()->ballShow()->localRotation() * Vector3(0, 0, 1));
    EXPECT_NEAR(std::atan2(f.x, f.z) * 180.0 / M_PI, -10.0, 0.3);
}
