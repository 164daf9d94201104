// orvo --render-shop-pictures: the shop's ball pictures come from the ball
// templates through the game's own renderer, so a picture shows the ball
// as it is drawn in play.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "RunExe.h"
#include "core/GameTools.h"
#include "level/PlayerScript.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "platform/PngFile.h"
#include "platform/Renderer.h"
#include "platform/Window.h"
#include "screens/ScreenGame.h"

using namespace orvo;
namespace fs = std::filesystem;

namespace {

// Runs the executable once to draw the shop pictures into a temporary folder, then checks them
// against two references: the pictures committed in the source tree, by average byte difference,
// and the ball drawn by the renderer in a running game. The second check compares statistics
// instead of pixels: LookOf reduces a disc of each image to a pattern share and a mean colour, so
// discs of different sizes can be compared. Both tests share the result of the one run, so each
// asserts its exit code before it reads a picture.
constexpr int kPicture = 144;
// 144 / 2 - 5 gives 67 pixels, the radius the ball is taken to have in a shop picture.
constexpr float kPictureRadius = kPicture / 2.0f - 5.0f;

struct Picture {
    // Four bytes a pixel with no padding between rows: in a picture 144 wide, pixel (1, 2) starts
    // at byte (2 * 144 + 1) * 4 = 1156.
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    // x, y from the top left.
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// A failed read is recorded but does not stop the test, so a caller that indexes pixels directly
// has to check the size first.
Picture ReadPicture(const fs::path& file) {
    Picture p;
    std::string error;
    EXPECT_TRUE(PngFile::Read(file.string(), p.rgba, p.width, p.height, error)) << error;
    return p;
}

// What a disc of a picture shows of a ball with two colours: the share of
// pixels nearer the pattern's hue than the base's, and the mean colour.
struct Look {
    float patternShare = 0;
    float mean[3] = {0, 0, 0};
};

// Both colours are divided by their brightest channel, so shading cancels out: (200, 100, 50) and
// (100, 50, 25) both become (1, 0.5, 0.25). The small floors keep black from dividing by zero. The
// result stays squared, as it is only compared with another distance.
float HueDistance(const uint8_t* p, const Color& c) {
    float m = std::max({p[0], p[1], p[2], uint8_t(1)}) / 255.0f;
    float cm = std::max({c.r, c.g, c.b, 0.004f});
    float d = 0;
    for (int i = 0; i < 3; ++i) {
        float a = p[i] / 255.0f / m;
        float b = (i == 0 ? c.r : i == 1 ? c.g : c.b) / cm;
        d += (a - b) * (a - b);
    }
    return d;
}

Look LookOf(const Picture& pic, float cx, float cy, float radius, const Color& base, const Color& pattern) {
    Look look;
    int n = 0, patternCount = 0;
    for (int y = 0; y < pic.height; ++y) {
        for (int x = 0; x < pic.width; ++x) {
            // Adding 0.5 measures from the middle of the pixel, so the disc is not shifted towards
            // one side.
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            if (dx * dx + dy * dy > radius * radius) continue;
            const uint8_t* p = pic.At(x, y);
            ++n;
            // A pixel equally far from both colours counts as base.
            if (HueDistance(p, pattern) < HueDistance(p, base)) ++patternCount;
            for (int i = 0; i < 3; ++i) look.mean[i] += p[i] / 255.0f;
        }
    }
    // This does not end the function, so the divisions below still guard against a disc that lies
    // wholly outside the picture and leaves n at 0.
    EXPECT_GT(n, 100);
    for (float& m : look.mean) m /= std::max(n, 1);
    look.patternShare = static_cast<float>(patternCount) / std::max(n, 1);
    return look;
}

class ShopPicturesTest : public ::testing::Test {
protected:
    // Runs once before the tests of the suite, so the executable is started a single time. The
    // folder is held by pointer because it must outlive both tests.
    static void SetUpTestSuite() {
        dir_ = new TempDir();
        result_ = new ExeResult(RunOrvo("--render-shop-pictures " + dir_->str()));
    }
    static void TearDownTestSuite() {
        delete result_;
        delete dir_;
    }
    static fs::path PictureFile(const std::string& kind, const std::string& ball) {
        return dir_->path() / kind / (ball + ".png");
    }

    static inline TempDir* dir_ = nullptr;
    static inline ExeResult* result_ = nullptr;
};

}  // namespace

TEST_F(ShopPicturesTest, TheToolDrawsEveryBallTemplateAndTheCommittedPicturesAreItsOutput) {
    ASSERT_EQ(result_->exitCode, 0) << result_->output;
    const fs::path committed = fs::path(ORVO_SOURCE_DIR) / "content" / "BallImage";
    int pictures = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(ORVO_SOURCE_DIR) / "content" / "Prefabs" / "Ball")) {
        std::string ball = entry.path().stem().string();
        // rfind with position 0 matches only at the start of the name, so it is a prefix test;
        // whatever is neither Debris nor Box is looked for under Coin.
        std::string kind = ball.rfind("Debris", 0) == 0 ? "Debris" : ball.rfind("Box", 0) == 0 ? "Box" : "Coin";
        Picture fresh = ReadPicture(PictureFile(kind, ball));
        ASSERT_EQ(fresh.width, kPicture) << ball;
        ASSERT_EQ(fresh.height, kPicture) << ball;
        EXPECT_EQ(fresh.At(0, 0)[3], 0) << ball << ": see-through around the ball";
        EXPECT_EQ(fresh.At(kPicture / 2, kPicture / 2)[3], 255) << ball;
        Picture old = ReadPicture(committed / kind / (ball + ".png"));
        // Equal sizes are required before the loop, which indexes both pictures with one counter.
        ASSERT_EQ(old.rgba.size(), fresh.rgba.size()) << ball;
        double diff = 0;
        for (size_t i = 0; i < old.rgba.size(); ++i) diff += std::abs(int(old.rgba[i]) - int(fresh.rgba[i]));
        // The average is over every byte, alpha included. With 144 * 144 * 4 = 82944 bytes the
        // differences may add up to just under 82944, which leaves room for small rounding but not
        // for another picture.
        EXPECT_LT(diff / old.rgba.size(), 1.0) << ball << ": the committed picture is not the renderer's";
        ++pictures;
    }
    // Without a minimum, an empty template folder would pass, as the loop would check nothing.
    EXPECT_GE(pictures, 18) << "every ball of the catalogue";
}

// The ball in play, drawn by the renderer through the follow camera, and
// its shop picture show the same pattern in the same colours.
TEST_F(ShopPicturesTest, APictureShowsThePatternAndColoursOfTheBallInPlay) {
    ASSERT_EQ(result_->exitCode, 0) << result_->output;
    // Must be set before the window is opened, since SDL reads the variable when it starts its
    // video driver.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    for (const char* ballName : {"Coin2", "Coin5"}) {
        ScreenGame g;
        WindowSettings ws;
        ws.visible = false;
        std::string error;
        std::unique_ptr<Window> window = Window::Open(ws, error);
        if (!window) GTEST_SKIP() << "no GL context can be created on this machine: " << error;
        std::unique_ptr<Renderer> renderer = Renderer::Create(*window, RendererSettings{}, error);
        ASSERT_TRUE(renderer) << error;
        renderer->SetRenderEveryFrame(false);
        g.fx.game.engine().AddSystem(window.get());
        g.fx.game.engine().AddSystem(renderer.get());

        // The ball is chosen before the launch, so that the level started below is played with it.
        GameTools::SetNowBall(ballName);
        g.LaunchToStart();
        g.touch.Tap(g.start()->playButton());
        g.fx.game.Frames(2);
        ASSERT_TRUE(g.level()->IsPlay());
        GameObject* ball = g.level()->_playerScript->gameObject();
        auto* mesh = ball->GetComponent<MeshRenderer>();
        ASSERT_NE(mesh, nullptr);

        Picture play;
        renderer->RenderFrame();
        ASSERT_TRUE(renderer->ReadPixels(play.rgba, play.width, play.height));
        Camera* cam = Camera::main();
        Vector3 centre = ball->transform()->position();
        Vector3 s = cam->WorldToScreenPoint(centre);
        // Half the mesh's width along the camera's up vector lies across the line of sight, so its
        // distance from the centre on screen is the ball's radius in pixels.
        Vector3 edge = cam->WorldToScreenPoint(centre + cam->transform()->up() * (mesh->size.x * 0.5f));
        float radius = (Vector2(edge.x, edge.y) - Vector2(s.x, s.y)).magnitude();
        // The disc compared has three quarters of this radius. At 8 that is 6 pixels, an area of
        // about 113, just above the 100 pixels LookOf expects.
        ASSERT_GT(radius, 8.0f) << ballName << " is too small on screen to compare";
        // Screen points count y from the bottom and pictures from the top, hence the subtraction.
        // The factor 0.75 keeps the rim out, and is the same for the shop picture.
        Look inPlay = LookOf(play, s.x, play.height - s.y, radius * 0.75f, mesh->color, mesh->patternColor);

        Picture pic = ReadPicture(PictureFile("Coin", ballName));
        Look shop = LookOf(pic, kPicture / 2.0f, kPicture / 2.0f, kPictureRadius * 0.75f, mesh->color, mesh->patternColor);

        // The share may differ by 0.15 and is then bounded on both sides, because two plain discs
        // without a pattern would also agree with each other.
        EXPECT_NEAR(shop.patternShare, inPlay.patternShare, 0.15f) << ballName;
        EXPECT_GT(shop.patternShare, 0.1f) << ballName << ": the pattern shows";
        EXPECT_LT(shop.patternShare, 0.9f) << ballName << ": and so does the base colour";
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(shop.mean[i], inPlay.mean[i], 0.12f) << ballName << " channel " << i;

        // The engine was given raw pointers, and the window and renderer are destroyed at the end
        // of this pass, before g. They are taken out first so that the engine is not left with
        // dangling pointers.
        g.fx.game.engine().RemoveSystem(renderer.get());
        g.fx.game.engine().RemoveSystem(window.get());
    }
}
