// The UI root: layers, the screen registry and the coordinate conversions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "core/GlobalCanvas.h"
#include "core/UIBase.h"
#include "platform/Camera.h"
#include "platform/CanvasGroup.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/LogCapture.h"
#include "platform/RectTransform.h"

using ::testing::Contains;
using ::testing::HasSubstr;

using namespace orvo;

// A screen that counts its hooks and shows itself on Open / hides on Close.
class TestScreenUI : public UIBase {
public:
    const char* TypeName() const override { return "TestScreenUI"; }
    void Init() override { UIBase::Init(); ++inits; }
    void ChangeUIData() override { ++changes; }
    void Open() override { gameObject()->SetActive(true); UIBase::Open(); ++opens; }
    void Close() override { gameObject()->SetActive(false); UIBase::Close(); }
    int inits = 0, changes = 0, opens = 0;
};
ORVO_REGISTER_COMPONENT(TestScreenUI)

class GlobalCanvasTest : public ::testing::Test {
protected:
    void SetUp() override { GlobalCanvas::Instance()->Init(); }
    GlobalCanvas* ui() { return GlobalCanvas::Instance(); }
    GameFixture fx;
};

TEST_F(GlobalCanvasTest, RootHasFourLayersInOrder) {
    EXPECT_NE(fx.game.scene().Find("GlobalCanvasGroup"), nullptr);
    const char* names[] = {"Down", "Middle", "MiddleTop", "Top"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ui()->GetUILayer(static_cast<UILayer>(i))->gameObject()->name(), names[i]);
    EXPECT_NE(ui()->MaskCanvasGroup, nullptr);
    EXPECT_NE(ui()->UICamera, nullptr);
}

TEST_F(GlobalCanvasTest, ScreenIsCreatedOnceHiddenNamedAndRaisedOnEveryOpen) {
    auto* first = ui()->FindUI<TestScreenUI>("TestScreenUI", UILayer::Middle);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), "TestScreenUI") << "the template's own root name is replaced";
    EXPECT_FALSE(first->gameObject()->activeSelf()) << "screens start hidden";
    EXPECT_EQ(first->inits, 1);
    EXPECT_FALSE(first->inputGroup()->interactable);
    EXPECT_EQ(first->transform()->parent(), ui()->GetUILayer(UILayer::Middle));

    ui()->OpenUI("OtherScreenUI", UILayer::Middle);
    ui()->OpenUI("TestScreenUI", UILayer::Middle);
    Transform* middle = ui()->GetUILayer(UILayer::Middle);
    EXPECT_EQ(middle->GetChild(middle->childCount() - 1), first->transform());
    ui()->OpenUI("OtherScreenUI", UILayer::Middle);
    ui()->OpenUI("TestScreenUI", UILayer::Middle);
    EXPECT_EQ(middle->GetChild(middle->childCount() - 1), first->transform());
    EXPECT_EQ(first->inits, 1);
    EXPECT_EQ(first->changes, 2);
    EXPECT_EQ(first->opens, 2);
    EXPECT_TRUE(first->gameObject()->activeSelf());
    EXPECT_TRUE(first->inputGroup()->interactable);
}

TEST_F(GlobalCanvasTest, LayerMattersOnlyOnFirstUse) {
    ui()->OpenUI("TestScreenUI", UILayer::Top);
    auto* s = ui()->FindUI<TestScreenUI>("TestScreenUI", UILayer::Middle);
    EXPECT_EQ(s->transform()->parent(), ui()->GetUILayer(UILayer::Top));
    ui()->CloceUI("TestScreenUI");
    EXPECT_FALSE(s->gameObject()->activeSelf());
    EXPECT_FALSE(s->inputGroup()->interactable);
}

TEST_F(GlobalCanvasTest, MissingTemplateLogsAndRegistersNothing) {
    LogCapture log;
    EXPECT_EQ(ui()->FindUI<UIBase>("NoSuchUI", UILayer::Middle), nullptr);
    EXPECT_THAT(log.texts(), Contains(HasSubstr("未找到该UI界面：NoSuchUI")));
    EXPECT_EQ(ui()->UIObjects.count("NoSuchUI"), 0u);
    ui()->OpenUI("NoSuchUI", UILayer::Middle);  // logs again, opens nothing, does not crash
    EXPECT_THAT(log.texts(), Contains(HasSubstr("未找到该UI界面：NoSuchUI")).Times(2));
}

TEST_F(GlobalCanvasTest, WrongScreenClassIsAbsent) {
    EXPECT_EQ(ui()->FindUI<GlobalCanvas>("TestScreenUI", UILayer::Middle), nullptr);
}

TEST_F(GlobalCanvasTest, ClickEventOnceLeavesInputOffUntilNextOpen) {
    ui()->OpenUI("TestScreenUI", UILayer::Middle);
    auto* s = ui()->FindUI<TestScreenUI>("TestScreenUI", UILayer::Middle);
    int fired = 0;
    s->ClickEventOnce([&] { ++fired; });
    EXPECT_FALSE(s->inputGroup()->interactable);
    s->ClickEvent([&] { ++fired; EXPECT_FALSE(s->inputGroup()->interactable); });
    EXPECT_TRUE(s->inputGroup()->interactable) << "ClickEvent switches the input on again";
    EXPECT_EQ(fired, 2);
    s->SetTriggerVisible(false);
    EXPECT_FALSE(s->inputGroup()->blocksRaycasts);
}

TEST_F(GlobalCanvasTest, ScreenPointsMapOntoTheReferenceCanvas) {
    struct Case { int w, h; Vector2 screen; Vector2 local; } cases[] = {
        {720, 1280, {360, 640}, {0, 0}},
        {720, 1280, {0, 0}, {-360, -640}},
        {720, 1280, {720, 1280}, {360, 640}},
        {1440, 2560, {1440, 2560}, {360, 640}},  // twice the pixels, same canvas
    };
    for (auto& c : cases) {
        Screen::SetSize(c.w, c.h);
        fx.game.Frames(1);  // the canvas follows the screen
        Vector2 local;
        ui()->ScreenToLocal(c.screen, local);
        EXPECT_NEAR(local.x, c.local.x, 0.05) << c.w;
        EXPECT_NEAR(local.y, c.local.y, 0.05) << c.w;
        Vector3 world;
        ui()->UIToScreen(c.screen, world);
        Vector3 back = ui()->MainCanvas->InverseTransformPoint(world);
        EXPECT_NEAR(back.x, c.local.x, 0.05);
    }
}

TEST_F(GlobalCanvasTest, WorldPointProjectsThroughTheMainCamera) {
    GameObject* camObj = fx.game.scene().CreateGameObject("Main Camera");
    camObj->set_tag("MainCamera");
    camObj->AddComponent<Camera>();
    // Straight ahead of the camera lands in the middle of the canvas.
    Vector3 local = ui()->CalWorldPositionToLocalRect({0, 0, 10});
    EXPECT_NEAR(local.x, 0, 0.05);
    EXPECT_NEAR(local.y, 0, 0.05);
    EXPECT_EQ(local.z, 0);
    // To the right of the view axis lands right of the centre.
    EXPECT_GT(ui()->CalWorldPositionToLocalRect({3, 0, 10}).x, 10);
}
