// Controls and the event system, driven by injected touches.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/EventHandlers.h"
#include "platform/GameObject.h"
#include "platform/HorizontalLayoutGroup.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Resources.h"
#include "platform/SkeletonGraphic.h"
#include "platform/Slider.h"
#include "platform/Toggle.h"
#include "platform/ToggleGroup.h"
#include "platform/ComponentReader.h"

using namespace orvo;

namespace {
// A drag receiver on an ancestor of the controls.
struct DragProbe : Behaviour, BeginDragHandler, DragHandler, EndDragHandler {
    // The counts are kept apart so that a test can tell one drag of several moves from several
    // drags.
    int begins = 0, drags = 0, ends = 0;
    void OnBeginDrag(PointerEventData&) override { ++begins; }
    void OnDrag(PointerEventData&) override { ++drags; }
    void OnEndDrag(PointerEventData&) override { ++ends; }
};
}  // namespace

// Loads the widget prefab afresh for each test and turns canvas positions into pointer input. Taps
// travel through the engine's input and event handling, so the tests cover hit testing as well as
// the controls.
class WidgetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = Resources::Instantiate("Prefabs/Test/WidgetCanvas");
        ASSERT_NE(root, nullptr);
        fx.game.Frames(1);
    }
    template <class T> T* Get(const char* path) {
        // The path is relative to the panel. A missing object and a missing component both give
        // null, and the tests use the result without checking it, so a renamed prefab child shows
        // up as a crash.
        Transform* t = root->transform()->Find(std::string("Canvas/Panel/") + path);
        return t ? t->gameObject()->GetComponent<T>() : nullptr;
    }
    // Canvas point (origin at the centre, 720 × 1280) → screen pixels.
    Vector2 Screen(Vector2 canvas) { return {canvas.x + 360, canvas.y + 640}; }
    // The pointer state is only set here; the frame that follows lets the engine act on it. Each
    // call therefore costs one frame, and two calls without a frame between them would merge into
    // one state.
    void Down(Vector2 c) { fx.game.engine().input().SetPointer(true, Screen(c)); fx.game.Frames(1); }
    // A drag is just a pointer that stays down while its position changes, so moving is the same
    // call as pressing.
    void MoveTo(Vector2 c) { Down(c); }
    void Up(Vector2 c) { fx.game.engine().input().SetPointer(false, Screen(c)); fx.game.Frames(1); }
    void Tap(Vector2 c) { Down(c); Up(c); }

    GameFixture fx;
    GameObject* root = nullptr;
};

TEST_F(WidgetsTest, ClickNeedsPressAndReleaseOnTheSameControl) {
    int clicks = 0;
    Get<Button>("PlayBut")->onClick += [&] { ++clicks; };
    Tap({0, -300});
    EXPECT_EQ(clicks, 1);
    Down({0, -300});
    Up({0, 0});  // released elsewhere
    EXPECT_EQ(clicks, 1);
    // Press and release both land on the button and the move of 5 pixels stays under the drag
    // threshold of 10, so this still counts as a click.
    Down({150, -300});
    MoveTo({155, -300});  // small wobble inside the threshold
    Up({155, -300});
    EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetsTest, TopmostTargetGetsTheTouch) {
    int cover = 0, over = 0;
    Get<Button>("Cover")->onClick += [&] { ++cover; };
    Get<Button>("Over")->onClick += [&] { ++over; };
    Tap({0, 300});   // both rectangles; "Over" is the later sibling
    Tap({80, 300});  // only the cover
    EXPECT_EQ(over, 1);
    EXPECT_EQ(cover, 1);
    // With its raycast flag off, "Over" no longer catches touches, and the same tap falls through
    // to "Cover", whose count goes from 1 to 2.
    Get<Image>("Over")->raycastTarget = false;
    Tap({0, 300});
    EXPECT_EQ(cover, 2);
}

TEST_F(WidgetsTest, OwnFlagOrEnclosingGroupSwitchesAButtonOff) {
    // Each switch is turned back on before the next one is tried, so every ignored tap has a
    // single cause. The final tap proves that the button still works and that the earlier zeros
    // were not a missed position.
    auto* button = Get<Button>("PlayBut");
    int clicks = 0;
    button->onClick += [&] { ++clicks; };
    button->interactable = false;
    Tap({0, -300});
    button->interactable = true;
    auto* group = root->transform()->Find("Canvas/Panel")->gameObject()->GetComponent<CanvasGroup>();
    group->interactable = false;
    Tap({0, -300});
    EXPECT_FALSE(button->IsInteractable());
    EXPECT_EQ(clicks, 0);
    group->interactable = true;
    group->blocksRaycasts = false;
    Tap({0, -300});
    EXPECT_EQ(clicks, 0) << "touches pass through a group that does not block raycasts";
    group->blocksRaycasts = true;
    Tap({0, -300});
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetsTest, DragPastTenPixelsGoesToTheNearestAncestorAndCancelsTheClick) {
    // The probe sits on the panel, not on the button, so it sees the drag only if the event climbs
    // from the pressed control to an ancestor that handles it.
    auto* probe = root->transform()->Find("Canvas/Panel")->gameObject()->AddComponent<DragProbe>();
    int clicks = 0;
    Get<Button>("PlayBut")->onClick += [&] { ++clicks; };
    Down({0, -300});
    MoveTo({10, -300});  // exactly 10: not yet a drag
    EXPECT_EQ(probe->begins, 0);
    MoveTo({11, -300});
    EXPECT_EQ(probe->begins, 1);
    MoveTo({40, -300});
    Up({40, -300});
    EXPECT_EQ(probe->ends, 1);
    // The moves to 11 and to 40 each deliver a drag. The count is a lower bound, so an extra call
    // on another frame does no harm.
    EXPECT_GE(probe->drags, 2);
    // The release at x = 40 is still on the button, which took a click at 155 in an earlier test,
    // so it is the drag that cancels the click and not leaving the control.
    EXPECT_EQ(clicks, 0);
}

TEST_F(WidgetsTest, ToggleGroupKeepsExactlyOneOnAndAnnouncesOnlyChanges) {
    auto* a = Get<Toggle>("Tabs/A");
    auto* b = Get<Toggle>("Tabs/B");
    std::vector<std::string> changes;
    a->onValueChanged += [&](bool on) { changes.push_back(std::string("A") + (on ? "1" : "0")); };
    b->onValueChanged += [&](bool on) { changes.push_back(std::string("B") + (on ? "1" : "0")); };
    EXPECT_TRUE(a->isOn());
    EXPECT_TRUE(a->graphic()->enabled());
    EXPECT_FALSE(b->graphic()->enabled());
    a->set_isOn(true);  // no change, no call
    EXPECT_TRUE(changes.empty());
    b->set_isOn(true);
    // The order matters: the tab being switched off reports before the one being switched on.
    EXPECT_EQ(changes, (std::vector<std::string>{"A0", "B1"}));
    EXPECT_FALSE(a->isOn());
    EXPECT_TRUE(b->graphic()->enabled());
    b->set_isOn(false);  // the last one on stays on
    EXPECT_TRUE(b->isOn());
    // Setting without notification still enforces the group rule: B goes off as well, and the list
    // stays at two entries.
    a->SetIsOnWithoutNotify(true);
    EXPECT_EQ(changes.size(), 2u);
    EXPECT_FALSE(b->isOn());
}

TEST_F(WidgetsTest, HorizontalLayoutPlacesChildrenWithPaddingAndSpacing) {
    auto* layout = root->transform()->Find("Canvas/Panel/Tabs")->gameObject()->GetComponent<HorizontalLayoutGroup>();
    layout->Layout();
    auto* a = root->transform()->Find("Canvas/Panel/Tabs/A")->gameObject()->GetComponent<RectTransform>();
    auto* b = root->transform()->Find("Canvas/Panel/Tabs/B")->gameObject()->GetComponent<RectTransform>();
    // Row of 180 + 20 + 180 = 380 centred in the 580 inside the padding.
    EXPECT_FLOAT_EQ(a->anchoredPosition().x, -300 + 10 + 100 + 90);
    EXPECT_FLOAT_EQ(b->anchoredPosition().x - a->anchoredPosition().x, 200);
    // Tapping a tab switches it.
    Tap({b->anchoredPosition().x, 0});
    EXPECT_TRUE(Get<Toggle>("Tabs/B")->isOn());
}

TEST_F(WidgetsTest, SliderClampsRoundsAndMovesItsFill) {
    auto* s = Get<Slider>("Slider");
    int calls = 0;
    s->onValueChanged += [&](float) { ++calls; };
    EXPECT_EQ(s->value(), 50);
    s->set_value(12.4f);
    EXPECT_EQ(s->value(), 12);
    s->set_value(12.2f);
    // 12.4 was already rounded to 12, and 12.2 rounds to 12 again, so the handler has run only
    // once.
    EXPECT_EQ(calls, 1) << "rounding to the same whole number is no change";
    s->set_value(-5);
    EXPECT_EQ(s->value(), 0);
    s->set_value(500);
    EXPECT_EQ(s->value(), 100);
    Tap({-100, -500});  // a quarter along
    EXPECT_EQ(s->value(), 25);
    auto* fill = root->transform()->Find("Canvas/Panel/Slider/Fill")->gameObject()->GetComponent<RectTransform>();
    // The fill stretches by its right anchor: 25 out of 100 puts it at 0.25 of the parent's width.
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.25f);
}

TEST(SkeletonGraphicTest, PlaysLoopingAndOnceAnimations) {
    GameFixture fx;
    GameObject* box = fx.game.scene().CreateGameObject("Box");
    box->AddComponent<RectTransform>();
    GameObject* lid = fx.game.scene().CreateGameObject("Lid", box->transform());
    lid->AddComponent<RectTransform>();
    auto* skel = box->AddComponent<SkeletonGraphic>();
    // Each key starts with its time, followed by x and y for a position or by an angle for a
    // rotation. The bone name matches the child object "Lid", whose transform the animation moves.
    nlohmann::json j = nlohmann::json::parse(R"({
      "animations": {
        "idle1": { "duration": 1.0, "channels": [ { "bone": "Lid", "position": [[0, 0, 0], [0.5, 0, 10], [1.0, 0, 0]] } ] },
        "fire1": { "duration": 0.5, "channels": [ { "bone": "Lid", "rotation": [[0, 0], [0.5, -90]] } ] } } })");
    skel->Load(ComponentReader(RecordReader(j, "test"), box));
    std::vector<std::string> done;
    skel->Complete += [&](const std::string& n) { done.push_back(n); };
    // An unknown name is refused by the return value, so a caller can find out without a crash.
    EXPECT_FALSE(skel->SetAnimation(0, "nope", true));
    ASSERT_TRUE(skel->SetAnimation(0, "idle1", true));
    fx.game.Frames(30);
    // 30 frames are 0.5 s, the middle key, where y peaks at 10. One frame changes y by about 0.33,
    // so a tolerance of 0.5 allows for being a frame off.
    EXPECT_NEAR(lid->GetComponent<RectTransform>()->anchoredPosition().y, 10, 0.5);
    fx.game.Frames(60);
    // 90 frames are 1.5 s, past the 1 s length, yet a looping animation does not count as
    // complete.
    EXPECT_FALSE(skel->isComplete());
    skel->SetAnimation(0, "fire1", false);
    // One frame more than the 0.5 s length, so that the end is surely passed.
    fx.game.Frames(31);
    EXPECT_TRUE(skel->isComplete());
    EXPECT_EQ(done, (std::vector<std::string>{"fire1"}));
    // Euler angles read back as 0 to 360, so the last key of -90 appears as 270.
    EXPECT_NEAR(lid->transform()->localEulerAngles().z, 270, 0.5);
    EXPECT_EQ(skel->currentAnimation(0), "fire1");
}
