#pragma once
// orvo --render-shop-pictures DIR: the shop's ball pictures, drawn by the
// game's own renderer from the real ball templates (Prefabs/Ball/<name>),
// offscreen, so that a picture shows the ball exactly as the mesh shader
// draws it in play. Each ball is lit by the light of the first scene
// ("Directional Light" of Scenes/Main), turned a little to show its top,
// and written to DIR/<Kind>/<name>.png (144 × 144, see-through around the
// ball, a soft shadow under it); the kind is the start of the name (Coin,
// Box, Debris). `orvo --render-shop-pictures content/BallImage` rewrites
// the committed pictures.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orvo {
class Engine;
class HostWindow;
}  // namespace orvo

class ShopPictures {
public:
    static constexpr int kSize = 144;
    // The ball's radius in the picture, in pixels.
    static constexpr float kRadius = kSize / 2.0f - 5.0f;
    static constexpr float kYawDegrees = -35.0f;
    static constexpr float kPitchDegrees = 18.0f;

    // Opens a hidden window and a renderer of kSize × kSize on the current
    // engine; false with `error` when no GL context can be made.
    bool Open(orvo::Engine& engine, std::string& error);
    ~ShopPictures();

    // The picture of one ball template: straight (not premultiplied) RGBA,
    // top row first. False with `error` naming the template.
    bool Render(const std::string& ballName, std::vector<uint8_t>& rgba, std::string& error);

    // The shop kind a ball name belongs to ("" when none).
    static std::string KindOf(const std::string& ballName);

    // Renders every ball template into `outDir`; prints what it wrote and
    // every fault, and returns the exit code (0, or 1 when anything failed).
    // Needs a current engine.
    static int RunTool(const std::string& outDir);

private:
    orvo::Engine* engine_ = nullptr;
    std::unique_ptr<orvo::HostWindow> window_;
};
