// Buttons bound through UIBase.AddClickEvent, pressed with real touches.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "UITouch.h"
#include "core/GlobalCanvas.h"
#include "core/UIBase.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"

using namespace orvo;

// A screen with two buttons: "Once" bound with IsOnce, "Again" without.
class ClickScreenUI : public UIBase {
public:
    const char* TypeName() const override { return "ClickScreenUI"; }
    void Init() override {
        UIBase::Init();
        once = transform()->Find("Once")->gameObject()->GetComponent<Button>();
        again = transform()->Find("Again")->gameObject()->GetComponent<Button>();
        AddClickEvent(once, [this] { ++onceClicks; }, true);
        AddClickEvent(again, [this] { ++againClicks; inputDuringAction = inputGroup()->interactable; }, false);
    }
    void Open() override { gameObject()->SetActive(true); UIBase::Open(); }
    void Close() override { gameObject()->SetActive(false); UIBase::Close(); }
    Button* once = nullptr;
    Button* again = nullptr;
    int onceClicks = 0, againClicks = 0;
    bool inputDuringAction = true;
};
ORVO_REGISTER_COMPONENT(ClickScreenUI)

class UIBaseClickTest : public ::testing::Test {
protected:
    void SetUp() override {
        GlobalCanvas::Instance()->Init();
        GlobalCanvas::Instance()->OpenUI("ClickScreenUI", UILayer::Middle);
        screen = GlobalCanvas::Instance()->FindUI<ClickScreenUI>("ClickScreenUI", UILayer::Middle);
        ASSERT_NE(screen, nullptr);
        fx.game.Frames(1);
    }
    GameFixture fx;
    UITouch touch{fx.game};
    ClickScreenUI* screen = nullptr;
};

TEST_F(UIBaseClickTest, AnIsOnceButtonFiresOncePerOpening) {
    touch.Tap(screen->once);
    touch.Tap(screen->once);
    touch.Tap(screen->again);
    EXPECT_EQ(screen->onceClicks, 1);
    EXPECT_EQ(screen->againClicks, 0) << "the whole screen stays deaf until it opens again";
    EXPECT_FALSE(screen->inputGroup()->interactable);

    GlobalCanvas::Instance()->OpenUI("ClickScreenUI", UILayer::Middle);
    touch.Tap(screen->once);
    touch.Tap(screen->once);
    EXPECT_EQ(screen->onceClicks, 2);

    screen->SetTriggerVisible(true);
    touch.Tap(screen->once);
    EXPECT_EQ(screen->onceClicks, 3);
}

TEST_F(UIBaseClickTest, AnOrdinaryButtonIsDeafOnlyWhileItsActionRuns) {
    for (int i = 0; i < 3; ++i) touch.Tap(screen->again);
    EXPECT_EQ(screen->againClicks, 3);
    EXPECT_FALSE(screen->inputDuringAction);
    EXPECT_TRUE(screen->inputGroup()->interactable);
}
