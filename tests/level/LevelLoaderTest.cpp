// Level numbers to layouts, placing and clearing a level, the pool's reuse
// and the refusal of content the loader cannot use.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/GlobalCanvas.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "LevelFixture.h"
#include "level/BorderCollarScript.h"
#include "level/GoalCollarScript.h"
#include "level/IkRagdoll.h"
#include "level/PropGetFX.h"
#include "level/PropScript.h"
#include "platform/ContentError.h"
#include "platform/LogCapture.h"

using ::testing::Contains;
using ::testing::HasSubstr;

using namespace orvo;
namespace fs = std::filesystem;

// Bonus levels yield -1 and take no layout, so the other levels number on without them. Level 6
// gives 6 - 1 bonus - 1 = 4 and level 14 gives 14 - 2 - 1 = 11, the last of twelve. Level 16 would
// be 12, so it returns to 2.
TEST(LayoutMappingTest, TwelveLayoutsWrapFromTheThirdAndEveryFifthIsBonus) {
    // Levels 28 and 29 run past Panl11 inside the second round and get 2 and 3. Level 31 then
    // starts a new round at 2 instead of carrying on with 4, so a round here spans fifteen levels,
    // bonus levels included.
    struct Case { int level; int panl; } cases[] = {
        {1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, -1}, {6, 4}, {9, 7}, {10, -1}, {11, 8}, {14, 11}, {15, -1},
        {16, 2}, {17, 3}, {19, 5}, {21, 6}, {24, 9}, {26, 10}, {27, 11}, {28, 2}, {29, 3}, {30, -1},
        {31, 2}, {34, 5},
    };
    for (const Case& c : cases) EXPECT_EQ(ObjectPool::PanlIndex(c.level, 12), c.panl) << "level " << c.level;
    // Three layouts: the series keeps returning to Panl2 and never loops.
    for (int level = 1; level < 200; ++level) {
        // With three layouts only index 2 is left to repeat after the first round. The check is an
        // upper bound alone because the bonus levels' -1 has to pass too.
        int n = ObjectPool::PanlIndex(level, 3);
        EXPECT_LT(n, 3) << level;
    }
}

// Twenty layouts: the first 24 levels play every layout once, in order,
// between the bonus levels; past level 24 the series starts again at Panl2.
TEST(LayoutMappingTest, TwentyLayoutsPlayOnceEachUpToLevel24ThenWrapToTheThird) {
    // Levels 5, 10, 15 and 20 are left out, so the 24 levels leave exactly twenty entries to
    // compare with 0 to 19. A skipped, repeated or swapped layout breaks the equality.
    std::vector<int> firstRound;
    for (int level = 1; level <= 24; ++level) {
        int n = ObjectPool::PanlIndex(level, 20);
        if (level % 5 == 0) EXPECT_EQ(n, -1) << "level " << level << " is a bonus level";
        else firstRound.push_back(n);
    }
    std::vector<int> inOrder(20);
    for (int i = 0; i < 20; ++i) inOrder[i] = i;
    EXPECT_EQ(firstRound, inOrder);
    // Level 16 is 16 - 3 bonus levels - 1 = 12. From 26 to 49 there are twenty ordinary levels but
    // only eighteen layouts from Panl2 to Panl19, so level 47 reaches 19 and levels 48 and 49 get
    // 2 and 3.
    struct Case { int level; int panl; } cases[] = {
        {16, 12}, {19, 15}, {21, 16}, {24, 19}, {25, -1}, {26, 2}, {27, 3}, {29, 5}, {31, 6}, {44, 17}, {46, 18},
        {49, 3}, {50, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(ObjectPool::PanlIndex(c.level, 20), c.panl) << "level " << c.level;
    for (int level = 1; level < 400; ++level) {
        int n = ObjectPool::PanlIndex(level, 20);
        if (level % 5 == 0) EXPECT_EQ(n, -1) << level;
        else {
            // Panl0 and Panl1 belong to the first round only, so the lower bound rises to 2 once
            // level 24 is passed.
            EXPECT_GE(n, level > 24 ? 2 : 0) << level;
            EXPECT_LT(n, 20) << level;
        }
    }
}

// PanlPath takes no layout count, so this ties the mapping to the count found in the content. With
// twelve layouts level 16 would lead to Panl2, with twenty it leads to Panl12. Placing level 24
// shows that loading follows the same mapping as the path.
TEST(LayoutMappingTest, RealContentHasTwentyLayoutsAndNamesThem) {
    LevelFixture lf;
    ASSERT_EQ(lf.pool()->panlCount(), 20) << "the mapping cases below assume twenty";
    EXPECT_EQ(lf.pool()->PanlPath(16), "Prefabs/Panl/Panl12");
    EXPECT_EQ(lf.pool()->PanlPath(24), "Prefabs/Panl/Panl19");
    EXPECT_EQ(lf.pool()->PanlPath(25), "Prefabs/CoinLevel/CoinLevel");
    EXPECT_EQ(lf.pool()->PanlPath(26), "Prefabs/Panl/Panl2");
    EXPECT_EQ(lf.pool()->PanlPath(5), "Prefabs/CoinLevel/CoinLevel");
    lf.Place(24);
    EXPECT_EQ(lf.level()->LayoutName(), "Panl19");
}

TEST(LevelLoaderTest, LevelOnePlacesBallKeeperFootballersAndPickups) {
    LevelFixture lf;
    lf.Place(1);
    EXPECT_EQ(lf.level()->LayoutName(), "Panl0");
    EXPECT_FALSE(lf.level()->IsPlay());
    GameObject* panl = lf.level()->PlacedLayout();
    ASSERT_NE(panl, nullptr);
    Transform* pos = panl->transform()->Find("Pos");
    ASSERT_EQ(lf.ball()->gameObject()->name(), "Coin4");
    // Place runs no frame, so the ball has not begun to fall and its position can be compared
    // exactly.
    EXPECT_EQ(lf.ball()->transform()->position(), pos->Find("Player")->position() + Vector3(0, 1, 0));
    EXPECT_TRUE(lf.body()->isKinematic()) << "the ball waits for Play";

    Transform* goal = pos->Find("GoalPos");
    EXPECT_EQ(lf.level()->GoalTrm, goal);
    EXPECT_NE(goal->gameObject()->GetComponent<GoalCollarScript>(), nullptr);
    EXPECT_NE(panl->transform()->Find("Border")->gameObject()->GetComponent<BorderCollarScript>(), nullptr);

    const auto& ai = lf.level()->PlacedAI();
    // The keeper comes first in the list, followed by one footballer for each child of AIPos.
    ASSERT_EQ(ai.size(), 1u + pos->Find("AIPos")->childCount());
    EXPECT_EQ(ai[0]->transform()->position(), goal->position()) << "the keeper stands on the goal";
    EXPECT_EQ(ai[0]->_AICharacter, AICharacter::Goalie);
    for (size_t i = 1; i < ai.size(); ++i) {
        EXPECT_EQ(ai[i]->_AICharacter, AICharacter::Footballer);
        // Footballer i stands on marker i - 1, because slot 0 belongs to the keeper.
        EXPECT_EQ(ai[i]->transform()->position(), pos->Find("AIPos")->GetChild(int(i) - 1)->position());
    }
    const auto& coins = lf.level()->PlacedCoins();
    ASSERT_EQ(int(coins.size()), pos->Find("CoinPos")->childCount());
    // Coins are listed in marker order, so the same index serves both sides.
    for (size_t i = 0; i < coins.size(); ++i) {
        EXPECT_EQ(coins[i]->transform()->position(), pos->Find("CoinPos")->GetChild(int(i))->position());
        EXPECT_TRUE(coins[i]->isPlaying());
        EXPECT_EQ(coins[i]->_PropType, PropType::Coin);
    }
    ASSERT_EQ(int(lf.level()->PlacedKeys().size()), pos->Find("KeyPos")->childCount());
    // Index 0 needs the layout of level 1 to have at least one marker under KeyPos.
    EXPECT_EQ(lf.level()->PlacedKeys()[0]->_PropType, PropType::Key);
    EXPECT_EQ(int(lf.level()->BoxMarkers().size()), pos->Find("BoxPos")->childCount());
}

// Level 5 is the first that maps to -1. EndLevel has to choose the result screen by the kind of
// level, so the test checks both that the bonus screen is open and that the ordinary one is not.
TEST(LevelLoaderTest, BonusLevelHasNoOpponentsKeysOrBorderAndEndsOnItsScreen) {
    LevelFixture lf;
    lf.Play(5);
    EXPECT_EQ(lf.level()->LayoutName(), "CoinLevel");
    EXPECT_TRUE(lf.level()->PlacedAI().empty());
    EXPECT_TRUE(lf.level()->PlacedKeys().empty());
    EXPECT_FALSE(lf.level()->PlacedCoins().empty());
    EXPECT_TRUE(lf.level()->PlacedLayout()->GetComponentsInChildren<BorderCollarScript>(true).empty());
    lf.level()->EndLevel(true);
    EXPECT_EQ(GlobalCanvas::Instance()->UIObjects.count("CoinLevelEndUI"), 1u) << "the bonus result screen opens";
    EXPECT_EQ(GlobalCanvas::Instance()->UIObjects.count("EndUI"), 0u);
    // The outcome is optional: an empty value would differ from true and from false, so this also
    // proves that the end was recorded.
    EXPECT_EQ(lf.level()->LastOutcome(), std::optional<bool>(true));
}

// Picked-up keys are counted in AcquisitionKey during play and added to the stored count when the
// level is won. Here 2 stored + 2 picked up = 4, which is cut to 3.
TEST(LevelLoaderTest, AWonLevelAddsItsKeysClampedToThree) {
    LevelFixture lf;
    GameTools::SetKeyCount(2);
    lf.Play(1);
    lf.level()->GetProp(PropType::Key);
    lf.level()->GetProp(PropType::Key);
    // A box is a pickup too, but it must leave the key counter at 2.
    lf.level()->GetProp(PropType::Box);
    EXPECT_EQ(lf.level()->AcquisitionKey, 2);
    lf.level()->EndLevel(true);
    EXPECT_EQ(GameTools::KeyCount(), 3);
    EXPECT_EQ(GlobalCanvas::Instance()->UIObjects.count("EndUI"), 1u) << "the win screen opens";
    EXPECT_FALSE(lf.level()->IsPlay());
    EXPECT_EQ(lf.ball()->ballState, BallState::Idle);
}

TEST(LevelLoaderTest, RetryPlacesTheSameLevelAgainFromThePool) {
    LevelFixture lf;
    lf.Play(2);
    lf.level()->GetProp(PropType::Coin);
    lf.level()->EndLevel(false);
    // Plain pointers are kept because closing the level refills the placed list. They serve only
    // to compare identity afterwards.
    std::vector<IkRagdoll*> firstAI;
    for (auto& ai : lf.level()->PlacedAI()) firstAI.push_back(ai.get());
    // Taken before the close, this count is the baseline: placing the level again from recycled
    // objects must leave it unchanged.
    size_t pooledObjects = lf.pool()->BaseObj->transform()->childCount();

    // Closing opens the start screen, which places the level again.
    lf.level()->LevelClose(false);
    EXPECT_EQ(GameTools::Level(), 2);
    EXPECT_EQ(lf.level()->AcquisitionCoin, 0);
    EXPECT_EQ(lf.level()->LayoutName(), "Panl1");
    ASSERT_EQ(lf.level()->PlacedAI().size(), firstAI.size());
    // The same object in the same slot needs the characters to be recycled in placing order and
    // handed out first in, first out.
    for (size_t i = 0; i < firstAI.size(); ++i) EXPECT_EQ(lf.level()->PlacedAI()[i].get(), firstAI[i]) << i;
    EXPECT_EQ(size_t(lf.pool()->BaseObj->transform()->childCount()), pooledObjects) << "nothing new was created";
    // Every recycled character is in use again, so none was left behind in the free list.
    EXPECT_EQ(lf.pool()->FreeAICount(), 0u);
}

TEST(LevelLoaderTest, AWonLevelAdvancesAndTheNextLayoutReusesThePool) {
    LevelFixture lf;
    lf.Play(1);
    lf.level()->EndLevel(true);
    lf.level()->LevelClose(true);
    lf.fx.game.Frames(1);  // the old layout goes at the end of the frame
    EXPECT_EQ(GameTools::Level(), 2);
    lf.level()->LoadLevel();
    EXPECT_EQ(lf.level()->LayoutName(), "Panl1");
    // This holds only because a frame has run since the close; before that the old layout could
    // still be found by name.
    EXPECT_EQ(lf.fx.game.scene().Find("Panl0"), nullptr);
    EXPECT_NE(lf.fx.game.scene().Find("Panl1"), nullptr);
}

// Had the double recycle listed a twice, the free count would be 3 and the second request would
// return a again instead of b, giving two owners one object.
TEST(ObjectPoolTest, RecycledObjectsAreHandedOutAgainFirstInFirstOut) {
    LevelFixture lf;
    ObjectPool* pool = lf.pool();
    PropScript* a = pool->GetProp(PropType::Coin);
    PropScript* b = pool->GetProp(PropType::Coin);
    ASSERT_NE(a, b);
    pool->RecycleProp(a);
    pool->RecycleProp(a);  // twice: still listed once
    pool->RecycleProp(b);
    EXPECT_EQ(pool->FreePropCount(PropType::Coin), 2u);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_EQ(pool->GetProp(PropType::Coin), a);
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_EQ(pool->GetProp(PropType::Coin), b);
    EXPECT_EQ(pool->FreePropCount(PropType::Key), 0u) << "kinds have their own lists";

    IkRagdoll* ai = pool->GetAI();
    pool->RecycleAI(ai);
    pool->RecycleAI(ai);
    EXPECT_EQ(pool->FreeAICount(), 1u);
    EXPECT_EQ(pool->GetAI(), ai);

    PlayerScript* ball = pool->GetBall("Coin4");
    // Balls are recycled by name, not by pointer. Asking for the name again wakes the same object,
    // so the ball count stays at 1.
    pool->RecycleBall("Coin4");
    EXPECT_FALSE(ball->gameObject()->activeSelf());
    EXPECT_EQ(pool->GetBall("Coin4"), ball);
    EXPECT_TRUE(ball->gameObject()->activeSelf());
    EXPECT_EQ(pool->BallCount(), 1u);

    PropGetFX* fx = pool->GetPropGetFX();
    // This second effect is not given back, so the recycled one is next in line below.
    EXPECT_NE(pool->GetPropGetFX(), fx) << "not free until recycled";
    pool->RecyclePropGetFX(fx);
    EXPECT_EQ(pool->GetPropGetFX(), fx);
}

TEST(ObjectPoolTest, AnUnknownStoredBallFallsBackToTheDefaultAndKeepsTheChoice) {
    LevelFixture lf;
    GameTools::SetNowBall("NoSuchBall");
    // The capture has to exist before Place, since the fallback is logged while the level is being
    // placed.
    LogCapture log;
    lf.Place(1);
    ASSERT_NE(lf.ball(), nullptr);
    EXPECT_EQ(lf.ball()->gameObject()->name(), "Coin4");
    EXPECT_THAT(log.texts(), Contains(HasSubstr("NoSuchBall")));
    // The fallback applies to the placed ball only; the stored name must not be overwritten with
    // the default.
    EXPECT_EQ(GameTools::NowBall(), "NoSuchBall");
}

TEST(ObjectPoolTest, AHugeStoredBallNameIsQuotedByItsStartOnly) {
    LevelFixture lf;
    // 10 << 20 is 10,485,760 characters, plus the four of the recognisable start.
    const std::string name = "Huge" + std::string(10 << 20, 'n');
    GameTools::SetNowBall(name);
    LogCapture log;
    lf.Place(1);
    ASSERT_NE(lf.ball(), nullptr);
    // The sizes of all captured lines are added up, so spreading the name over many lines would
    // fail as well.
    size_t logged = 0;
    for (const auto& line : log.lines()) logged += line.text.size();
    EXPECT_THAT(log.texts(), Contains(HasSubstr("Huge"))) << "the name is still named";
    EXPECT_LT(logged, 4096u) << "the log takes the start of the name, not all 10 MB of it";
}

// A content root of its own: layouts written by the test.
class LayoutContentTest : public ::testing::Test {
protected:
    void WriteLayout(const std::string& name, const std::string& json) {
        fs::create_directories(dir.path() / "Prefabs/Panl");
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before Init reads it.
        std::ofstream(dir.path() / "Prefabs/Panl" / (name + ".json")) << json;
    }
    // A layout with every child of the layout table but `without`.
    static std::string Layout(const std::string& name, const std::string& without = "") {
        // Each child brings its own trailing comma and the omitted one yields nothing, so leaving
        // one out keeps the list well formed.
        auto child = [&](const std::string& n, const std::string& body) {
            return n == without ? std::string() : body + ",";
        };
        std::string pos = child("GoalPos", R"({"name":"GoalPos","position":[0,0,40],"components":[{"type":"BoxCollider","isTrigger":true}]})") +
                          child("Player", R"({"name":"Player"})") +
                          child("CoinPos", R"({"name":"CoinPos","children":[{"name":"c","position":[0,1,10]}]})") +
                          child("AIPos", R"({"name":"AIPos"})") + child("KeyPos", R"({"name":"KeyPos"})") +
                          child("BoxPos", R"({"name":"BoxPos"})");
        // Drops the last trailing comma, which JSON does not allow. At most one child is omitted,
        // so the string is not empty here.
        pos.pop_back();
        std::string json = R"({"name":")" + name + R"(","children":[{"name":"Pos","children":[)" + pos + "]}";
        // Border sits beside Pos, not inside it, so it is added after Pos is closed and brings a
        // leading comma.
        if (without != "Border")
            json += R"(,{"name":"Border","position":[0,-6,0],"components":[{"type":"BoxCollider","isTrigger":true}]})";
        return json + "]}";
    }
    // Call this after writing the layouts and before Init, which looks for them under the current
    // root.
    void UseRoot() { Resources::SetRoot(dir.str()); }

    // Declared before the game, so it is destroyed after it and the content folder outlives its
    // user.
    TempDir dir;
    GameFixture fx;
};

// Three is the minimum because later rounds start at index 2, which two layouts do not have.
TEST_F(LayoutContentTest, FewerThanThreeLayoutsAreRefusedAtInit) {
    WriteLayout("Panl0", Layout("Panl0"));
    WriteLayout("Panl1", Layout("Panl1"));
    UseRoot();
    try {
        ObjectPool::Instance()->Init();
        FAIL() << "two layouts were accepted";
    } catch (const ContentError& e) {
        EXPECT_THAT(std::string(e.what()), HasSubstr("at least 3")) << e.what();
        EXPECT_THAT(std::string(e.what()), HasSubstr("found 2")) << e.what();
    }
    LogCapture log;
    // After the refusal the pool has no layouts to offer: a request returns null and logs the
    // reason.
    EXPECT_EQ(ObjectPool::Instance()->GetPanl(3), nullptr) << "and later levels do not loop";
    EXPECT_THAT(log.texts(), Contains(HasSubstr("No level layouts")));
}

// Three files satisfy the minimum count, so only the missing number can cause the refusal.
TEST_F(LayoutContentTest, AGapInTheNumberingIsRefusedAtInit) {
    for (const char* n : {"Panl0", "Panl1", "Panl3"}) WriteLayout(n, Layout(n));
    UseRoot();
    EXPECT_THROW(
        {
            try {
                ObjectPool::Instance()->Init();
            } catch (const ContentError& e) {
                EXPECT_THAT(std::string(e.what()), HasSubstr("Panl2 is missing")) << e.what();
                // EXPECT_THROW checks the type but gives no access to the message, so the text is
                // checked inside and the exception passed on. Without the rethrow the outer check
                // would see no exception.
                throw;
            }
        },
        ContentError);
}

TEST_F(LayoutContentTest, AMissingChildIsReportedWithTheLayoutAndNeverCrashes) {
    // Missing pickups or a missing border still leave a playable level. Without a goal or a ball
    // position the layout is refused.
    struct Case { const char* without; const char* path; bool playable; } cases[] = {
        {"KeyPos", "Pos/KeyPos", true},
        {"CoinPos", "Pos/CoinPos", true},
        {"Border", "Border", true},
        {"GoalPos", "Pos/GoalPos", false},
        {"Player", "Pos/Player", false},
    };
    for (const Case& c : cases) {
        TempDir root;
        fs::create_directories(root.path() / "Prefabs/Panl");
        for (int n = 0; n < 3; ++n) {
            std::string name = "Panl" + std::to_string(n);
            // Only Panl1 is damaged, because level 2 maps to index 1.
            std::ofstream(root.path() / "Prefabs/Panl" / (name + ".json")) << Layout(name, n == 1 ? c.without : "");
        }
        TestEngine game;
        // The ball and pickups still come from the real content.
        Resources::SetRoot(root.str());
        // The test root is set first and the real content added behind it, so the damaged Panl1 is
        // the one found.
        Resources::AddSearchRoot(std::string(ORVO_SOURCE_DIR) + "/content");
        // The pool is a singleton and would otherwise carry the previous case's state over. The
        // reset comes after the roots are set and before Init, so the new pool reads this case's
        // files.
        ObjectPool::ResetInstanceForTesting();
        OrvoSceneManager::Instance()->Init();
        LogCapture log;
        GameTools::SetLevel(2);
        OrvoSceneManager::Instance()->LoadLevel();
        EXPECT_THAT(log.texts(),
                    Contains(HasSubstr(std::string("Layout \"Panl1\" (Prefabs/Panl/Panl1) lacks the child \"") + c.path + "\"")))
            << c.without;
        EXPECT_EQ(OrvoSceneManager::Instance()->PlacedLayout() != nullptr, c.playable) << c.without;
        // Called for refused layouts too: with nothing placed, it must leave the level not in
        // play.
        OrvoSceneManager::Instance()->ShowLevel();
        EXPECT_EQ(OrvoSceneManager::Instance()->IsPlay(), c.playable) << c.without;
        // A few frames let the per-frame code run with the child missing.
        game.Frames(3);
    }
}
