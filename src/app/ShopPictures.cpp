/*
 * Draws ball templates one by one into transparent PNG pictures. RunTool drives the work: it opens
 * the hidden window once, then takes each entry of the ball folder through KindOf, Render and the
 * PNG writer, counting faults instead of stopping at the first. Render builds a throwaway stage
 * from the scene's light, one ball and a camera, reads the frame back and hands it to Finish for
 * the shadow and halo. Open must have succeeded before Render, which uses the engine and window it
 * stored.
 */
#include "app/ShopPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/Camera.h"
#include "platform/ContentError.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "platform/PngFile.h"
#include "platform/Quaternion.h"
#include "platform/Resources.h"
#include "platform/Screen.h"
#include "platform/Template.h"
#include "platform/Backend.h"
#include "platform/HostWindow.h"
#include "screens/ShopItemEnum.h"

using namespace orvo;
namespace fs = std::filesystem;

namespace {
constexpr const char* kBallFolder = "Prefabs/Ball";
constexpr const char* kScene = "Scenes/Main";
constexpr const char* kSceneLight = "Directional Light";
constexpr const char* kSceneCamera = "Main Camera";

// Eases from 0 at a to 1 at b, flat at both ends; halfway it gives 0.25 * (3 - 1) = 0.5. The two
// edges must differ, because their difference is the divisor.
float SmoothStep(float a, float b, float x) {
    float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Straight colours from the renderer's premultiplied ones, over a soft
// shadow that lets the ball read on any card and, for a ball that glows
// strongly, a halo of its glow.
void Finish(std::vector<uint8_t>& rgba, const Color& emission) {
    const int n = ShopPictures::kSize;
    const float c = n / 2.0f;
    const float r = ShopPictures::kRadius;
    const bool halo = emission.a > 0.2f;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * n + x) * 4];
            // Distances are taken from the pixel's centre, hence the half pixel. Rows run
            // downwards, so the 3 taken from dy puts the shadow's centre 3 pixels lower than the
            // ball's.
            float dx = x + 0.5f - c, dy = y + 0.5f - c, sy = dy - 3.0f;
            // With r = 67 the shadow has its full 0.35 up to 66 pixels from its centre, half of
            // that at 68 and nothing from 70 on.
            float shadow = 0.35f * (1.0f - SmoothStep(-2.0f, 2.0f, std::sqrt(dx * dx + sy * sy) - r - 1));
            // The halo is a ring: strongest (0.45) at 68 pixels from the centre, half as strong
            // 2.5 pixels to either side and gone at 5.
            float glow = halo ? 0.45f * (1.0f - SmoothStep(-2.5f, 2.5f, std::fabs(std::sqrt(dx * dx + dy * dy) - r - 1) - 2.5f))
                              : 0.0f;
            // Under the ball: the halo over the (black) shadow, premultiplied.
            float underA = glow + shadow * (1 - glow);
            const float under[3] = {emission.r * glow, emission.g * glow, emission.b * glow};
            float a = p[3] / 255.0f;
            // The ball lies over that layer, and dividing by the joint alpha gives straight
            // colour. An edge pixel with a = 0.5, premultiplied red 0.5 and only shadow 0.35 below
            // gets outA = 0.675 and red 0.5 / 0.675 = 0.74, stored as 189.
            float outA = a + underA * (1 - a);
            for (int i = 0; i < 3; ++i) {
                float premultiplied = p[i] / 255.0f + under[i] * (1 - a);
                // A fully clear pixel has outA 0 and skips the division; the clamp keeps a bright
                // emission within the byte.
                p[i] = static_cast<uint8_t>(std::lround(std::clamp(outA > 0 ? premultiplied / outA : 0.0f, 0.0f, 1.0f) * 255));
            }
            p[3] = static_cast<uint8_t>(std::lround(outA * 255));
        }
    }
}

// Looks at direct children only and returns the first match. The pointer leads into the caller's
// JSON, so it lasts no longer than that document.
const nlohmann::json* SceneNode(const nlohmann::json& scene, const std::string& name) {
    if (!scene.contains("children") || !scene["children"].is_array()) return nullptr;
    for (const nlohmann::json& child : scene["children"])
        if (child.is_object() && child.value("name", "") == name) return &child;
    return nullptr;
}
}  // namespace

// Defined here because the header only forward-declares HostWindow, and deleting one needs the
// full type.
ShopPictures::~ShopPictures() {
    window_.reset();
}

bool ShopPictures::Open(Engine& engine, std::string& error) {
    engine_ = &engine;
    Screen::SetSize(kSize, kSize);
    HostWindowSettings ws;
    ws.visible = false;
    ws.width = kSize;
    ws.height = kSize;
    ws.keepAlpha = true;
    window_ = Backend::Current().OpenWindow(ws, error);
    return window_ && window_->StartDrawing(error);
}

// The name must be longer than the kind: "Coin1" gives "Coin", while "Coin" alone gives "".
std::string ShopPictures::KindOf(const std::string& ballName) {
    for (ShopItemEnum kind : kShopItemKinds) {
        std::string prefix = ShopItemEnumName(kind);
        if (ballName.size() > prefix.size() && ballName.compare(0, prefix.size(), prefix) == 0) return prefix;
    }
    return "";
}

bool ShopPictures::Render(const std::string& ballName, std::vector<uint8_t>& rgba, std::string& error) {
    std::string path = std::string(kBallFolder) + "/" + ballName;
    auto scene = Resources::LoadJson(kScene);
    const nlohmann::json* lightNode = scene ? SceneNode(*scene, kSceneLight) : nullptr;
    if (!lightNode) {
        error = Resources::FilePath(kScene) + ": no \"" + kSceneLight + "\" to light the pictures with";
        return false;
    }
    // The play camera's tilt: the sun then falls on the pictured ball as it
    // falls on the ball seen in play.
    Quaternion view = Quaternion::identity();
    // The camera is optional, unlike the light: without it, or with a malformed rotation, the view
    // stays untilted.
    if (const nlohmann::json* cameraNode = SceneNode(*scene, kSceneCamera)) {
        const nlohmann::json& r = cameraNode->value("rotation", nlohmann::json::array({0, 0, 0}));
        if (r.is_array() && r.size() == 3 && r[0].is_number() && r[1].is_number() && r[2].is_number())
            view = Quaternion::Euler(r[0].get<float>(), r[1].get<float>(), r[2].get<float>());
    }
    // Light, ball and camera all hang under this one object, so destroying it clears them
    // whichever way the drawing ends.
    GameObject* stage = engine_->scene().CreateGameObject("ShopPictureStage");
    bool ok = false;
    try {
        Template(kScene, Resources::FilePath(kScene), std::make_shared<nlohmann::json>(*lightNode))
            .Instantiate(stage->transform());
        GameObject* ball = Resources::Instantiate(path, stage->transform());
        MeshRenderer* mesh = ball ? ball->GetComponent<MeshRenderer>() : nullptr;
        if (!ball) error = path + ": no such template";
        else if (!mesh) error = path + ": no MeshRenderer on the ball to draw";
        if (mesh) {
            // The eye below has the same view rotation, so the tilt cancels out between the two:
            // it changes where the light falls, not which side of the ball is seen.
            ball->transform()->set_position(Vector3::zero());
            // Turned toward the viewer's right and tipped forward a little,
            // so that the picture shows some of the ball's top.
            ball->transform()->set_rotation(view * Quaternion::AngleAxis(-kPitchDegrees, Vector3::right()) *
                                            Quaternion::AngleAxis(-kYawDegrees, Vector3::up()));
            // Only x is measured, so the ball is taken to be evenly scaled.
            float radius = mesh->size.x * 0.5f * ball->transform()->lossyScale().x;
            GameObject* eye = engine_->scene().CreateGameObject("Camera", stage->transform());
            eye->transform()->set_rotation(view);
            eye->transform()->set_position(view * Vector3(0, 0, -10));
            auto* camera = eye->AddComponent<Camera>();
            camera->orthographic = true;
            // Scales the view so that the ball spans kRadius pixels: a radius of 0.5 gives 0.5 *
            // 72 / 67 = 0.537 for half the picture's height.
            camera->orthographicSize = radius * (kSize / 2.0f) / kRadius;
            camera->nearClipPlane = 1;
            camera->farClipPlane = 20;
            // Alpha 0 marks the pixels without a ball, which Finish relies on; the window keeps it
            // through keepAlpha.
            camera->backgroundColor = Color(0, 0, 0, 0);
            int w = 0, h = 0;
            // Finish indexes kSize × kSize pixels, so a frame of another size must not reach it.
            ok = window_->DrawAndRead(rgba, w, h) && w == kSize && h == kSize;
            if (!ok) error = path + ": the frame could not be read back";
            else Finish(rgba, mesh->emission);
        }
    } catch (const std::exception& e) {
        error = e.what();
        ok = false;
    }
    // RunTool renders balls back to back, so this stage must be gone before the next one is built,
    // or its light and ball would show there too.
    Object::DestroyImmediate(stage);
    return ok;
}

int ShopPictures::RunTool(const std::string& outDir) {
    Engine* engine = Engine::Current();
    ShopPictures pictures;
    std::string error;
    if (!engine || !pictures.Open(*engine, error)) {
        std::fprintf(stderr, "--render-shop-pictures: no offscreen renderer: %s\n", error.c_str());
        return 1;
    }
    int faults = 0, written = 0;
    for (const std::string& resource : Resources::LoadAll(kBallFolder)) {
        std::string name = fs::path(resource).filename().string();
        std::string kind = KindOf(name);
        if (kind.empty()) {
            std::fprintf(stderr, "%s: the name starts with no shop kind (Coin, Box, Debris)\n",
                         Resources::FilePath(resource).c_str());
            ++faults;
            continue;
        }
        std::vector<uint8_t> rgba;
        if (!pictures.Render(name, rgba, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            ++faults;
            continue;
        }
        fs::path file = fs::path(outDir) / kind / (name + ".png");
        std::error_code ec;
        // A failure here is not reported by itself; the write below decides whether the picture
        // counts as a fault.
        fs::create_directories(file.parent_path(), ec);
        if (!PngFile::Write(file.string(), rgba, kSize, kSize, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            ++faults;
            continue;
        }
        std::printf("wrote %s\n", file.string().c_str());
        ++written;
    }
    // An empty folder counts as a failure, so a wrong resource root does not pass as success.
    if (written == 0 && faults == 0) {
        std::fprintf(stderr, "--render-shop-pictures: no ball templates under %s/%s\n", Resources::Root().c_str(),
                     kBallFolder);
        return 1;
    }
    return faults == 0 ? 0 : 1;
}
