// A ball that can no longer be played ends its level: one that falls well
// below a bonus level (which has no border) ends it with the collected coins
// paid by its result screen; one that comes to rest off the pitch (on a limp
// AI player) ends a normal level as lost, as the border would. A ball lying on the pitch can
// always be played and ends nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "UITouch.h"
#include "core/GlobalCanvas.h"
#include "level/IkRagdoll.h"
#include "level/LostBallWatch.h"
#include "level/PropScript.h"
#include "platform/Rigidbody.h"
#include "platform/Tween.h"
#include "screens/BootScreenUI.h"
#include "screens/CoinLevelEndUI.h"

using ::testing::HasSubstr;

using namespace orvo;

namespace {
class LostBall {
public:
    LostBall() {
        // The boot screen would open the start screen after its pulses and
        // place a level over the one under test; the top bar is what the
        // start screen would have opened.
        for (UILayer layer : {UILayer::Down, UILayer::Middle, UILayer::MiddleTop, UILayer::Top})
            if (auto* boot = GlobalCanvas::Instance()->FindUI<BootScreenUI>("BootScreenUI", layer))
                Tween::KillAll(boot->emblem()->gameObject(), false);
        GlobalCanvas::Instance()->OpenUI("TopCoinUI", UILayer::Top);
    }
    void MoveBallTo(const Vector3& p) {
        lf.body()->set_velocity(Vector3::zero());
        lf.ball()->transform()->set_position(p);
    }
    // Frames until the level ends, at most n.
    int FramesUntilEnd(int n) {
        for (int i = 1; i <= n; ++i) {
            lf.fx.game.Frames(1);
            if (!lf.level()->IsPlay()) return i;
        }
        return -1;
    }
    bool Shown(const char* screen) {
        UIBase* ui = GlobalCanvas::Instance()->FindUI<UIBase>(screen, UILayer::Middle);
        return ui && ui->gameObject()->activeInHierarchy();
    }

    LevelFixture lf;
};
}  // namespace

TEST(LostBallTest, ABallFallingOffTheBonusLevelEndsItAndItsCoinsArePaid) {
    LostBall t;
    t.lf.Play(5);
    ASSERT_TRUE(t.lf.Land());
    ASSERT_TRUE(t.lf.level()->IsCoinLevelPlaced());
    PropScript* coin = t.lf.level()->PlacedCoins().at(0).get();
    t.MoveBallTo(coin->transform()->position());
    t.lf.fx.game.Frames(3);
    ASSERT_EQ(t.lf.level()->AcquisitionCoin, 1);
    int coinsBefore = GameTools::Coin();

    // Far beyond the apron: nothing below but the drop.
    t.MoveBallTo({400, 2, 0});
    int frames = t.FramesUntilEnd(1200);
    ASSERT_GT(frames, 0) << "still in play with the ball at y = " << t.lf.ball()->transform()->position().y;
    EXPECT_LT(t.lf.ball()->transform()->position().y, -LostBallWatch::kFallDepth + 1.0f);
    EXPECT_EQ(t.lf.level()->LastOutcome(), std::optional<bool>(false));
    ASSERT_TRUE(t.Shown("CoinLevelEndUI"));

    auto* result = GlobalCanvas::Instance()->FindUI<CoinLevelEndUI>("CoinLevelEndUI", UILayer::Middle);
    result->OnCoinBut();
    t.lf.fx.game.Seconds(2.0);
    EXPECT_EQ(GameTools::Coin(), coinsBefore + 1);
    EXPECT_EQ(GameTools::Level(), 6) << "the bonus level closed and the next one is placed";
}

TEST(LostBallTest, ABallAtRestOnALimpFootballerEndsANormalLevelAsLostAfterAFewSeconds) {
    LostBall t;
    t.lf.Play(17);  // Panl13
    ASSERT_TRUE(t.lf.Land());
    // Lying still on the pitch for longer than the rest time ends nothing.
    t.lf.fx.game.Seconds(LostBallWatch::kRestSeconds * 2);
    ASSERT_TRUE(t.lf.level()->IsPlay());
    ASSERT_TRUE(t.lf.ball()->isCollPanl);

    // A footballer collapsed on the pitch, the ball come to rest on its
    // chest: it touches no pitch, so no swipe steers it and no flick kicks
    // it, and neither goal nor border will ever fire.
    IkRagdoll* footballer = t.lf.level()->PlacedAI().at(1).get();
    footballer->OpenIK();
    t.lf.fx.game.Frames(150);
    Rigidbody* chest = nullptr;
    for (Rigidbody* part : footballer->rigidbodies)
        if (part->gameObject()->name() == "Chest") chest = part;
    ASSERT_NE(chest, nullptr);
    t.MoveBallTo(chest->transform()->position() + Vector3(0, 0.75f, 0));
    int restFrames = static_cast<int>(LostBallWatch::kRestSeconds * 60);
    int frames = t.FramesUntilEnd(restFrames + 120);
    ASSERT_GT(frames, 0) << "still in play with the ball at y = " << t.lf.ball()->transform()->position().y;
    EXPECT_GE(frames, restFrames - 2) << "it waits the rest time out first";
    EXPECT_FALSE(t.lf.ball()->isCollPanl);
    EXPECT_GT(t.lf.ball()->transform()->position().y, 0.7f) << "on the body, above the pitch";
    EXPECT_EQ(t.lf.level()->LastOutcome(), std::optional<bool>(false));
    EXPECT_TRUE(t.Shown("ReviveUI"));
}

TEST(LostBallTest, TheWatchCountsOnlyTimeAtRestOffThePitch) {
    constexpr float dt = 1.0f / 60.0f;
    struct Step {
        const char* what;
        Vector3 at;
        bool onPitch;
        float seconds;
        bool lost;
    };
    // A scripted ball, step after step on one watch (floor at y = 0).
    const Step steps[] = {
        {"lying on the pitch", {0, 0.5f, 0}, true, 10.0f, false},
        {"at rest off it, not yet long enough", {0, 0.8f, 0}, false, 2.5f, false},
        {"moved on by more than the rest radius: the count starts again", {1, 0.8f, 0}, false, 2.5f, false},
        {"back on the pitch for a moment", {1, 0.5f, 0}, true, dt, false},
        {"off it again, creeping within the radius", {1.3f, 0.8f, 0}, false, 2.5f, false},
        {"... until the rest time is out", {1.4f, 0.8f, 0}, false, 0.6f, true},
    };
    LostBallWatch watch;
    watch.Start(0.0f);
    for (const Step& s : steps) {
        std::string lost;
        for (float t = 0; t < s.seconds && lost.empty(); t += dt) lost = watch.Frame(s.at, s.onPitch, dt);
        EXPECT_EQ(!lost.empty(), s.lost) << s.what << ": " << lost;
    }

    LostBallWatch fall;
    fall.Start(-2.0f);
    EXPECT_EQ(fall.Frame({0, -2.0f - LostBallWatch::kFallDepth + 0.1f, 0}, false, dt), "");
    EXPECT_THAT(fall.Frame({0, -2.0f - LostBallWatch::kFallDepth - 0.1f, 0}, true, dt), HasSubstr("fell out"))
        << "falling out ends the level even while touching something tagged as pitch";
}
