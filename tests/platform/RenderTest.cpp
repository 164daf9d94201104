#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <sys/wait.h>

#include "OffscreenRenderFixture.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/GlyphAtlas.h"
#include "platform/RectTransform.h"
#include "platform/Light.h"
#include "platform/MeshRenderer.h"
#include "platform/PngFile.h"
#include "platform/Random.h"
#include "platform/Text.h"
#include "platform/TrailRenderer.h"

using ::testing::HasSubstr;

namespace orvo {
namespace {

class RenderTest : public OffscreenRenderFixture {
protected:
    void SetUp() override {
        OffscreenRenderFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The effect's particles fly the same way in every run, so that the
        // pictures of two runs (GL core and GL ES) can be compared.
        Random::InitState(20261224);
        root_ = Resources::Instantiate("Prefabs/Render/RenderScene");
        ASSERT_NE(root_, nullptr);
        camera_ = Camera::main();
        ASSERT_NE(camera_, nullptr);
        // Sweep the trail's object across the view so that it leaves a ribbon.
        Transform* runner = root_->transform()->Find("Runner");
        for (int i = 0; i < 40; ++i) {
            float t = static_cast<float>(i) / 39.0f;
            runner->set_position({-5.0f + 3.6f * t, 0.3f + 0.15f * std::sin(t * 6.0f), -4.0f + 3.0f * t * t});
            game_.Frames(1);
        }
    }
    Vector2 ScreenOf(const Vector3& world) const {
        Vector3 s = camera_->WorldToScreenPoint(world);
        return {s.x, s.y};
    }

    GameObject* root_ = nullptr;
    Camera* camera_ = nullptr;
};

TEST_F(RenderTest, DrawsTheLitBallItsShadowTheTrailAndTheLabel) {
    if (const char* gles = std::getenv("ORVO_GLES"); gles && std::string(gles) == "1") {
        ASSERT_TRUE(window_->isGLES()) << "ORVO_GLES=1 asked for the ES path, got " << window_->glDescription();
    }
    Frame frame = Render();
    ASSERT_EQ(frame.width, Screen::width());
    ASSERT_EQ(frame.height, Screen::height());

    // The ball's colour where its centre projects.
    Vector3 centre = root_->transform()->Find("Ball")->position();
    Vector2 c = ScreenOf(centre);
    const uint8_t* ball = frame.At(static_cast<int>(c.x), static_cast<int>(c.y));
    EXPECT_GT(ball[0], ball[1] + 60) << "ball centre is not red: " << int(ball[0]) << "," << int(ball[1]) << "," << int(ball[2]);
    EXPECT_GT(ball[0], ball[2] + 60);

    // The shadow: where the light ray through the centre meets the pitch,
    // against the spot mirrored about the ball (same distance, in the sun).
    Vector3 toGround = Light::main()->direction().normalized();
    Vector3 shadowSpot = centre + toGround * (centre.y / -toGround.y);
    Vector3 sunSpot = centre - (shadowSpot - centre);
    sunSpot.y = 0;
    Vector2 s = ScreenOf(shadowSpot), lit = ScreenOf(sunSpot);
    ASSERT_TRUE(s.x >= 0 && s.x < frame.width && s.y >= 0 && s.y < frame.height);
    ASSERT_TRUE(lit.x >= 0 && lit.x < frame.width && lit.y >= 0 && lit.y < frame.height);
    float shadowLuma = frame.Luma(static_cast<int>(s.x), static_cast<int>(s.y));
    float sunLuma = frame.Luma(static_cast<int>(lit.x), static_cast<int>(lit.y));
    EXPECT_LT(shadowLuma, sunLuma * 0.8f) << "shadow " << shadowLuma << " vs sun " << sunLuma;
    const uint8_t* grass = frame.At(static_cast<int>(lit.x), static_cast<int>(lit.y));
    EXPECT_GT(grass[1], grass[0] + 30) << "the pitch is not green";

    // The UI image: its colour over the sky, clear of the label.
    Transform* banner = root_->transform()->Find("UIRoot/Canvas/Banner");
    Camera* uiCamera = root_->transform()->Find("UIRoot/UICamera")->gameObject()->GetComponent<Camera>();
    Vector3 corners[4];
    banner->gameObject()->GetComponent<RectTransform>()->GetWorldCorners(corners);
    Vector3 low = uiCamera->WorldToScreenPoint(corners[0]), high = uiCamera->WorldToScreenPoint(corners[2]);
    const uint8_t* panel = frame.At(static_cast<int>(low.x + 40), static_cast<int>((low.y + high.y) / 2));
    EXPECT_NEAR(panel[0], 0x1E * 0.82 + 0x7F * 0.18, 12);  // #1E2A44 at 82% over the sky
    EXPECT_NEAR(panel[2], 0x44 * 0.82 + 0xE6 * 0.18, 12);

    std::string file = (std::filesystem::path(::testing::TempDir()) / "orvo-render-test.png").string();
    ASSERT_TRUE(renderer_->SavePng(file)) << renderer_->lastError();
    if (const char* keep = std::getenv("ORVO_RENDER_TEST_PNG")) renderer_->SavePng(keep);
    std::vector<uint8_t> back;
    int w = 0, h = 0;
    std::string error;
    ASSERT_TRUE(PngFile::Read(file, back, w, h, error)) << error;
    EXPECT_EQ(w, frame.width);
    EXPECT_EQ(h, frame.height);
    EXPECT_EQ(back, frame.rgba);
}

TEST_F(RenderTest, TheFrameIsClearedOnceAndAnOverlayClearsDepthOnlyForItsMeshes) {
    // The scene's camera clears to the sky; its UI camera draws canvases, which write no depth.
    Frame before = Render();
    EXPECT_EQ(renderer_->lastStats().clears, 1);

    // An overlay camera on the ball's layer, far behind the ball: the
    // pitch's depth must not hide the ball it draws again.
    GameObject* ball = root_->transform()->Find("Ball")->gameObject();
    GameObject* eye = game_.engine().scene().CreateGameObject("Overlay");
    eye->transform()->set_position(camera_->transform()->position());
    eye->transform()->set_rotation(camera_->transform()->rotation());
    Camera* overlay = eye->AddComponent<Camera>();
    overlay->depth = 20;
    overlay->clearColor = false;
    overlay->fieldOfView = camera_->fieldOfView;
    overlay->cullingMask = 1u << (ball->layer() & 31);
    Frame after = Render();
    EXPECT_EQ(renderer_->lastStats().clears, 2) << "one depth clear before the overlay's meshes";
    Vector2 c = ScreenOf(ball->transform()->position());
    const uint8_t* p = after.At(static_cast<int>(c.x), static_cast<int>(c.y));
    EXPECT_GT(p[0], p[1] + 60) << "the ball is still drawn where it was";

    // An overlay that sees nothing costs no clear.
    overlay->cullingMask = 0;
    Frame empty = Render();
    EXPECT_EQ(renderer_->lastStats().clears, 1);
    EXPECT_EQ(empty.rgba, before.rgba);
}

TEST_F(RenderTest, TheShadowMapIsDrawnAgainOnlyWhenACasterMoved) {
    Frame first = Render();
    Frame still = Render();
    EXPECT_EQ(renderer_->lastStats().shadowMapsDrawn, 0) << "nothing moved";
    EXPECT_EQ(still.rgba, first.rgba);

    // The ball moves sideways: its shadow must follow it.
    Transform* ball = root_->transform()->Find("Ball");
    const Vector3 was = ball->position();
    ball->set_position(was + Vector3(1.5f, 0, 0));
    Frame moved = Render();
    EXPECT_EQ(renderer_->lastStats().shadowMapsDrawn, 1);
    ball->set_position(was);
    Frame back = Render();
    EXPECT_EQ(renderer_->lastStats().shadowMapsDrawn, 1);
    EXPECT_EQ(back.rgba, first.rgba) << "the shadow is back where it was";
}

// The ball's shadow darkens the pitch (against the frame with the ball
// casting none, every pixel that changes darkens, enough of them to be a
// shadow), and the pitch far from every caster stays as it is.
TEST_F(RenderTest, TheBallsShadowOnlyDarkensThePitch) {
    auto* ball = root_->transform()->Find("Ball")->gameObject()->GetComponent<MeshRenderer>();
    const Frame with = Render();
    ball->castShadows = false;
    const Frame without = Render();
    ASSERT_EQ(renderer_->lastStats().shadowMapsDrawn, 1);
    int darker = 0, lighter = 0;
    for (int y = 0; y < with.height; ++y)
        for (int x = 0; x < with.width; ++x) {
            const float a = with.Luma(x, y), b = without.Luma(x, y);
            if (a < b * 0.8f) darker += 1;
            if (a > b + 1.0f) lighter += 1;
        }
    EXPECT_GT(darker, 2000) << "the ball's shadow is missing";
    EXPECT_EQ(lighter, 0);
    const int nearX = with.width / 2, nearY = 10;  // the pitch at the bottom of the view
    EXPECT_EQ(std::memcmp(with.At(nearX, nearY), without.At(nearX, nearY), 3), 0);
}

// Meshes wholly outside the view are not drawn; one whose bounding sphere
// reaches into it is, even when its origin lies outside (a goal stands on
// its origin with the net behind).
TEST_F(RenderTest, MeshesOutsideTheViewAreNotDrawn) {
    Render();
    Render();  // the shadow map still holds: only the view's meshes are counted
    ASSERT_EQ(renderer_->lastStats().shadowMapsDrawn, 0);
    const int before = renderer_->lastStats().meshes;
    Transform* eye = camera_->transform();
    struct Case {
        const char* what;
        const char* mesh;
        Vector3 where;
        int drawn;
    };
    const Case cases[] = {
        {"a box in front", "box", eye->position() + eye->forward() * 6.0f, 1},
        {"a box behind", "box", eye->position() - eye->forward() * 6.0f, 0},
        {"a box far to the side", "box", eye->position() + eye->forward() * 6.0f + eye->right() * 60.0f, 0},
        {"a goal whose origin is just below the view", "goal",
         eye->position() + eye->forward() * 12.0f - eye->up() * 9.0f, 1},
    };
    for (const Case& c : cases) {
        GameObject* obj = root_->scene()->CreateGameObject(c.what);
        obj->transform()->set_position(c.where);
        obj->transform()->set_rotation(eye->rotation());
        auto* r = obj->AddComponent<MeshRenderer>();
        r->mesh = c.mesh;
        r->size = c.mesh == std::string("goal") ? Vector3(7.3f, 2.4f, 2.0f) : Vector3(0.5f, 0.5f, 0.5f);
        r->castShadows = false;
        Render();
        EXPECT_EQ(renderer_->lastStats().meshes, before + c.drawn) << c.what;
        Object::DestroyImmediate(obj);
    }
}

// The shadow map is as fine as the view needs where it meets the ground:
// a wide view sees the ground coarsely and gets a smaller map (less to
// clear and draw each frame), a narrow one the largest.
TEST_F(RenderTest, TheShadowMapIsAsFineAsTheViewNeeds) {
    std::vector<int> sizes;
    for (float fov : {150.0f, 100.0f, 60.0f, 25.0f, 5.0f}) {
        camera_->fieldOfView = fov;
        Frame frame = Render();
        const int size = renderer_->lastStats().shadowMapSize;
        EXPECT_TRUE(size == 512 || size == 1024 || size == 2048) << "field of view " << fov << ": " << size;
        if (!sizes.empty() && size != sizes.back()) {
            EXPECT_EQ(renderer_->lastStats().shadowMapsDrawn, 1) << "a map of a new size is drawn anew";
        }
        sizes.push_back(size);
    }
    EXPECT_TRUE(std::is_sorted(sizes.begin(), sizes.end())) << ::testing::PrintToString(sizes);
    EXPECT_LT(sizes.front(), sizes.back()) << ::testing::PrintToString(sizes);
    EXPECT_EQ(sizes.back(), 2048);
}

TEST_F(RenderTest, TheEdgeFilterSmoothsTheWorldsEdgesAndLeavesTheRestAlone) {
    auto frameOf = [&](bool edgeFilter) {
        RendererSettings rs;
        rs.msaaSamples = 0;
        rs.edgeFilter = edgeFilter;
        std::string error;
        auto r = Renderer::Create(*window_, rs, error);
        EXPECT_TRUE(r) << error;
        Frame f;
        if (!r) return f;
        EXPECT_EQ(r->edgeFilter(), edgeFilter);
        EXPECT_EQ(r->msaaSamples(), 0);
        r->RenderFrame();
        EXPECT_TRUE(r->ReadPixels(f.rgba, f.width, f.height));
        return f;
    };
    Frame sharp = frameOf(false), smooth = frameOf(true);
    ASSERT_EQ(sharp.rgba.size(), smooth.rgba.size());
    ASSERT_FALSE(sharp.rgba.empty());

    // The ball's outline against the pitch: the filter blends across it.
    Vector2 c = ScreenOf(root_->transform()->Find("Ball")->position());
    int changed = 0, total = sharp.width * sharp.height;
    for (int y = 0; y < sharp.height; ++y)
        for (int x = 0; x < sharp.width; ++x)
            if (std::memcmp(sharp.At(x, y), smooth.At(x, y), 3) != 0) ++changed;
    EXPECT_GT(changed, 200) << "edges were smoothed";
    EXPECT_LT(changed, total / 10) << "flat areas keep their pixels";
    const uint8_t* centre = smooth.At(static_cast<int>(c.x), static_cast<int>(c.y));
    EXPECT_EQ(std::memcmp(centre, sharp.At(static_cast<int>(c.x), static_cast<int>(c.y)), 3), 0);

    // The canvases of the orthographic UI camera are drawn after the filter: unchanged.
    Transform* banner = root_->transform()->Find("UIRoot/Canvas/Banner");
    Camera* uiCamera = root_->transform()->Find("UIRoot/UICamera")->gameObject()->GetComponent<Camera>();
    Vector3 corners[4];
    banner->gameObject()->GetComponent<RectTransform>()->GetWorldCorners(corners);
    Vector3 low = uiCamera->WorldToScreenPoint(corners[0]), high = uiCamera->WorldToScreenPoint(corners[2]);
    int uiChanged = 0;
    for (int y = static_cast<int>(low.y) + 1; y < static_cast<int>(high.y) - 1; ++y)
        for (int x = static_cast<int>(low.x) + 1; x < static_cast<int>(high.x) - 1; ++x)
            if (x >= 0 && y >= 0 && x < sharp.width && y < sharp.height)
                uiChanged += std::memcmp(sharp.At(x, y), smooth.At(x, y), 3) != 0 &&
                             std::abs(sharp.At(x, y)[0] - smooth.At(x, y)[0]) > 40;
    EXPECT_EQ(uiChanged, 0) << "the UI's text and panel stay sharp";
}

// The path phones and browsers take: the test above again in a child run on
// a GL ES 3.0 context, whose picture must match this GL core one.
TEST_F(RenderTest, GlEsPathDrawsTheSamePictureAsGlCore) {
    if (window_->isGLES()) GTEST_SKIP() << "this run is on the ES path already";
    Frame core = Render();
    TempDir dir;
    const std::string es = (dir.path() / "es.png").string();
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string cmd = "env ORVO_GLES=1 ORVO_RENDER_TEST_PNG='" + es + "' '" + self +
                      "' --gtest_filter=RenderTest.DrawsTheLitBallItsShadowTheTrailAndTheLabel 2>&1";
    std::string output;
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) output.append(buf.data(), n);
    int status = pclose(p);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    ASSERT_THAT(output, HasSubstr("[  PASSED  ] 1 test"));

    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    std::string error;
    ASSERT_TRUE(PngFile::Read(es, rgba, w, h, error)) << error;
    ASSERT_EQ(w, core.width);
    ASSERT_EQ(h, core.height);
    // Precision and rounding differ a little between the profiles; a
    // missing or misplaced part of the picture does not stay within this.
    long far = 0;
    double sum = 0;
    for (size_t i = 0; i < rgba.size(); i += 4) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
            int d = std::abs(int(rgba[i + c]) - int(core.rgba[i + c]));
            worst = std::max(worst, d);
            sum += d;
        }
        if (worst > 24) ++far;
    }
    const double pixels = static_cast<double>(w) * h;
    EXPECT_LE(far / pixels, 0.002) << far << " pixels differ by more than 24";
    EXPECT_LE(sum / (pixels * 3), 0.5) << "mean difference per channel";
}

TEST_F(RenderTest, LabelDrawsLatinAndChineseCharacters) {
    Transform* banner = root_->transform()->Find("UIRoot/Canvas/Banner");
    Text* label = banner->Find("Label")->gameObject()->GetComponent<Text>();
    EXPECT_THAT(GlyphAtlas::Shared().FaceFileFor(TextFont::Bold, U'球'), HasSubstr("fonts/WenQuanYiMicroHei.ttf"))
        << "Chinese comes from the CJK face";
    Frame with = Render();
    label->set_enabled(false);
    Frame without = Render();

    // Pixels the label changes, in the left (Latin) and right (Chinese) halves of the banner.
    Camera* uiCamera = root_->transform()->Find("UIRoot/UICamera")->gameObject()->GetComponent<Camera>();
    Vector3 corners[4];
    banner->gameObject()->GetComponent<RectTransform>()->GetWorldCorners(corners);
    Vector3 low = uiCamera->WorldToScreenPoint(corners[0]), high = uiCamera->WorldToScreenPoint(corners[2]);
    int changed[2] = {0, 0};
    int mid = static_cast<int>((low.x + high.x) / 2);
    for (int y = static_cast<int>(low.y); y < static_cast<int>(high.y); ++y)
        for (int x = static_cast<int>(low.x); x < static_cast<int>(high.x); ++x) {
            const uint8_t* a = with.At(x, y);
            const uint8_t* b = without.At(x, y);
            int diff = std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
            if (diff > 90) changed[x < mid ? 0 : 1] += 1;
        }
    EXPECT_GT(changed[0], 1500) << "Latin half";
    EXPECT_GT(changed[1], 1500) << "Chinese half";
    // Nothing of the label outside the banner.
    int outside = 0;
    for (int y = 0; y < static_cast<int>(low.y) - 2; y += 3)
        for (int x = 0; x < with.width; x += 3)
            if (std::memcmp(with.At(x, y), without.At(x, y), 3) != 0) ++outside;
    EXPECT_EQ(outside, 0);
}

}  // namespace
}  // namespace orvo

namespace orvo {
namespace {

class PatternRenderTest : public OffscreenRenderFixture {};

class LineRenderTest : public OffscreenRenderFixture {};

// A line on the pitch far away is narrower than a pixel. Drawn as it is, it
// shows only where it crosses pixel centres: dashes with gaps between them.
// Each column it crosses must take the share of a pixel the line covers
// there, whether the frame is multisampled, not, or edge-filtered.
TEST_F(LineRenderTest, AFarLineCoversEachColumnItCrossesByItsWidth) {
    GameObject* root = Resources::Instantiate("Prefabs/Render/FarLine");
    ASSERT_NE(root, nullptr);
    game_.Frames(1);
    Camera* camera = Camera::main();
    Transform* line = root->transform()->Find("Line");
    auto screen = [&](const Vector3& local) { return camera->WorldToScreenPoint(line->TransformPoint(local)); };
    // Its outline across the width at its middle: from the near bottom edge
    // to the far top edge (the box is 0.3 deep and 0.02 high).
    const float width = std::abs(screen({0, 0.01f, 0.15f}).y - screen({0, -0.01f, -0.15f}).y);
    ASSERT_GT(width, 0.2f);
    ASSERT_LT(width, 0.8f) << "the line must be thinner than a pixel here";
    const Vector3 a = screen({-12, 0, 0}), b = screen({12, 0, 0});
    ASSERT_GT(std::abs(b.y - a.y), 4.0f) << "slanted, so that it crosses rows of pixels";

    struct Case {
        const char* name;
        int samples;
        bool edgeFilter;
    };
    for (const Case& c : {Case{"no anti-aliasing", 0, false}, Case{"edge filter", 0, true}, Case{"4x MSAA", 4, false}}) {
        SCOPED_TRACE(c.name);
        RendererSettings rs;
        rs.msaaSamples = c.samples;
        rs.edgeFilter = c.edgeFilter;
        std::string error;
        auto r = Renderer::Create(*window_, rs, error);
        ASSERT_TRUE(r) << error;
        r->RenderFrame();
        Frame f;
        ASSERT_TRUE(r->ReadPixels(f.rgba, f.width, f.height));
        const float ground = f.Luma(static_cast<int>(a.x), static_cast<int>(a.y) - 10);
        const float white = 255.0f;
        float least = 1e9f, most = 0, sum = 0;
        int columns = 0;
        for (int x = static_cast<int>(std::min(a.x, b.x)) + 1; x < static_cast<int>(std::max(a.x, b.x)); ++x) {
            const float y = a.y + (b.y - a.y) * (static_cast<float>(x) + 0.5f - a.x) / (b.x - a.x);
            float covered = 0;
            for (int row = static_cast<int>(y) - 4; row <= static_cast<int>(y) + 4; ++row)
                covered += std::max(0.0f, f.Luma(x, row) - ground) / (white - ground);
            least = std::min(least, covered);
            most = std::max(most, covered);
            sum += covered;
            ++columns;
        }
        ASSERT_GT(columns, 100);
        if (std::getenv("ORVO_LINE_TEST_PNG")) r->SavePng(std::string(std::getenv("ORVO_LINE_TEST_PNG")) + c.name + ".png");
        EXPECT_GT(least, 0.5f * width) << "a column the line crosses shows (almost) nothing of it";
        EXPECT_LT(most, 1.5f * width + 0.1f) << "a column shows the line whole, wider than it is";
        EXPECT_NEAR(sum / static_cast<float>(columns), width, 0.2f * width) << "on average, its true width";
    }
}

TEST_F(PatternRenderTest, EachBallPatternMarksTheBallDifferently) {
    GameObject* root = Resources::Instantiate("Prefabs/Render/Patterns");
    ASSERT_NE(root, nullptr);
    game_.Frames(1);
    Frame frame = Render();
    if (const char* keep = std::getenv("ORVO_PATTERN_TEST_PNG")) renderer_->SavePng(keep);
    // Share of dark pixels in a square inside each ball's outline.
    std::vector<float> dark;
    for (const char* name : {"Ball_none", "Ball_stripes", "Ball_panels", "Ball_checker", "Ball_dots"}) {
        Transform* ball = root->transform()->Find(name);
        Vector3 c = Camera::main()->WorldToScreenPoint(ball->position());
        Vector3 edge = Camera::main()->WorldToScreenPoint(ball->position() + Vector3(0.8f, 0, 0));
        int half = static_cast<int>((edge.x - c.x) * 0.6f);
        int n = 0, total = 0;
        for (int y = static_cast<int>(c.y) - half; y <= static_cast<int>(c.y) + half; ++y)
            for (int x = static_cast<int>(c.x) - half; x <= static_cast<int>(c.x) + half; ++x, ++total)
                if (frame.Luma(x, y) < 70) ++n;
        dark.push_back(static_cast<float>(n) / static_cast<float>(total));
    }
    EXPECT_LT(dark[0], 0.01f) << "a plain ball has no marks";
    for (size_t i = 1; i < dark.size(); ++i) {
        EXPECT_GT(dark[i], 0.04f) << "pattern " << i << " leaves the ball plain";
        EXPECT_LT(dark[i], 0.75f) << "pattern " << i << " covers the ball";
    }
}

// The edge filter smooths where meshes meet (a ball's outline on the grass)
// and leaves what lies within one mesh as drawn: a ball's panels, stripes
// and dots are already smooth and would only go soft.
TEST_F(PatternRenderTest, TheEdgeFilterSmoothsOutlinesAndLeavesEachBallsPatternSharp) {
    GameObject* root = Resources::Instantiate("Prefabs/Render/Patterns");
    ASSERT_NE(root, nullptr);
    game_.Frames(1);
    auto frameOf = [&](bool edgeFilter) {
        RendererSettings rs;
        rs.msaaSamples = 0;
        rs.edgeFilter = edgeFilter;
        std::string error;
        auto r = Renderer::Create(*window_, rs, error);
        EXPECT_TRUE(r) << error;
        Frame f;
        if (!r) return f;
        r->RenderFrame();
        EXPECT_TRUE(r->ReadPixels(f.rgba, f.width, f.height));
        return f;
    };
    const Frame sharp = frameOf(false), smooth = frameOf(true);
    ASSERT_FALSE(sharp.rgba.empty());
    ASSERT_EQ(sharp.rgba.size(), smooth.rgba.size());
    for (const char* name : {"Ball_stripes", "Ball_panels", "Ball_checker", "Ball_dots"}) {
        Transform* ball = root->transform()->Find(name);
        const Vector3 c = Camera::main()->WorldToScreenPoint(ball->position());
        const Vector3 edge = Camera::main()->WorldToScreenPoint(ball->position() + Vector3(0.8f, 0, 0));
        const float radius = edge.x - c.x;
        int inside = 0, insideChanged = 0, rim = 0, rimChanged = 0;
        for (int y = static_cast<int>(c.y - radius * 1.3f); y <= static_cast<int>(c.y + radius * 1.3f); ++y)
            for (int x = static_cast<int>(c.x - radius * 1.3f); x <= static_cast<int>(c.x + radius * 1.3f); ++x) {
                if (x < 0 || y < 0 || x >= sharp.width || y >= sharp.height) continue;
                const float d = std::hypot(static_cast<float>(x) - c.x, static_cast<float>(y) - c.y) / radius;
                const bool changed = std::memcmp(sharp.At(x, y), smooth.At(x, y), 3) != 0;
                if (d < 0.75f) {
                    ++inside;
                    insideChanged += changed;
                } else if (d > 0.9f && d < 1.1f) {
                    ++rim;
                    rimChanged += changed;
                }
            }
        ASSERT_GT(inside, 50) << name;
        EXPECT_EQ(insideChanged, 0) << name << ": the pattern within the ball went soft";
        EXPECT_GT(rimChanged, rim / 10) << name << ": the outline was not smoothed";
    }
}

// A small white ball on bright grass is hard to find on a phone: the rim
// rings its outline in a dark colour and leaves its face as it was.
TEST_F(PatternRenderTest, RimRingsTheOutlineAndLeavesTheFace) {
    GameObject* root = Resources::Instantiate("Prefabs/Render/Patterns");
    ASSERT_NE(root, nullptr);
    Transform* ball = root->transform()->Find("Ball_none");
    auto* look = ball->gameObject()->GetComponent<MeshRenderer>();
    ASSERT_NE(look, nullptr);
    // The plain ball stands at the edge of the picture: bring it to the
    // middle, where the panels ball stood.
    Transform* middle = root->transform()->Find("Ball_panels");
    ball->set_position(middle->position());
    middle->gameObject()->SetActive(false);
    game_.Frames(1);
    Frame plain = Render();
    look->rimColor = Color(0.05f, 0.05f, 0.05f, 1.0f);
    look->rimWidth = 0.2f;
    Frame rimmed = Render();
    if (const char* keep = std::getenv("ORVO_PATTERN_TEST_PNG")) renderer_->SavePng(keep);

    Vector3 c = Camera::main()->WorldToScreenPoint(ball->position());
    Vector3 edge = Camera::main()->WorldToScreenPoint(ball->position() + Vector3(0.5f * look->size.x, 0, 0));
    float radius = edge.x - c.x;
    ASSERT_GT(radius, 10.0f);
    auto lumaAt = [&](const Frame& f, float share, float angle) {
        return f.Luma(static_cast<int>(c.x + std::cos(angle) * radius * share),
                      static_cast<int>(c.y + std::sin(angle) * radius * share));
    };
    int ringDark = 0, faceSame = 0, samples = 16;
    float plainRing = 0;
    for (int i = 0; i < samples; ++i) {
        float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(samples);
        if (lumaAt(rimmed, 0.87f, a) < 40) ++ringDark;
        plainRing += lumaAt(plain, 0.87f, a) / static_cast<float>(samples);
        if (std::abs(lumaAt(rimmed, 0.4f, a) - lumaAt(plain, 0.4f, a)) <= 2) ++faceSame;
    }
    EXPECT_GT(plainRing, 100.0f) << "without the rim the edge is as light as the ball";
    EXPECT_EQ(ringDark, samples) << "the ring near the outline, lit side and shaded side";
    EXPECT_EQ(faceSame, samples) << "the face inside it";
}

}  // namespace
}  // namespace orvo

namespace orvo {
namespace {

class OverlayRenderTest : public OffscreenRenderFixture {};

TEST_F(OverlayRenderTest, LaterLayersDrawOverEarlierOnesWithGroupAlpha) {
    // No camera at all: the canvas lies over the black frame, one canvas
    // unit to a pixel at 720 × 1280.
    GameObject* root = Resources::Instantiate("Prefabs/Render/Overlay");
    ASSERT_NE(root, nullptr);
    game_.Frames(1);
    Frame f = Render();
    auto rgb = [&](int x, int y) {
        const uint8_t* p = f.At(x, y);
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(rgb(50, 50), (std::array<int, 3>{255, 0, 0})) << "the back picture where nothing covers it";
    EXPECT_EQ(rgb(200, 200), (std::array<int, 3>{0, 0, 255})) << "the later layer on top";
    auto faded = rgb(f.width - 50, f.height - 50);
    for (int c : faded) EXPECT_NEAR(c, 128, 2) << "white at half alpha over black";
    EXPECT_EQ(rgb(100, 640), (std::array<int, 3>{0, 255, 0}));
    EXPECT_EQ(rgb(300, 640), (std::array<int, 3>{0, 0, 0})) << "a half-filled bar stops at its middle";

    // A layer moved last draws over the others.
    root->transform()->Find("Down")->SetAsLastSibling();
    f = Render();
    EXPECT_EQ(rgb(200, 200), (std::array<int, 3>{255, 0, 0}));
    // Switching a group off hides its subtree.
    root->transform()->Find("Top/Faded")->gameObject()->GetComponent<CanvasGroup>()->alpha = 0;
    f = Render();
    EXPECT_EQ(rgb(f.width - 50, f.height - 50), (std::array<int, 3>{0, 0, 0}));
}

}  // namespace
}  // namespace orvo
