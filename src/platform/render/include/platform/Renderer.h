#pragma once
// Draws the scene every frame (after LateUpdate) into an offscreen frame
// of Screen's size: for each enabled camera in depth order its clear, the
// canvases it renders, its meshes (by culling mask), trails and particles;
// then the debug world lines with the main camera, the canvases without a
// camera over everything and the debug screen lines over those. The frame is shown
// in the window when the window is visible, and can be read back or
// written to a PNG (until it is shown). Only the cameras up to the last one
// that draws meshes are multisampled (or, with the edge filter, the
// perspective ones filtered); the rest is drawn sharp after the resolve,
// which goes straight into the window when the frame is shown there.
//
// It exists only where a GL context does: create it on a window's surface
// (whose context must stay current and outlive it). A headless run makes
// neither.
#include <memory>
#include <string>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/RenderStats.h"

namespace orvo {

class DebugDrawPass;
class EdgeFilterPass;
class EffectPass;
class MeshPass;
class TextureCache;
class RenderSurface;
class UIPass;

struct RendererSettings {
    // Multisampling of the offscreen frame (0 or 1: none); lowered to what
    // the driver offers.
    int msaaSamples = 4;
    // Smooths the edges of the world's cameras with a post filter instead
    // (multisampling is then off); orthographic cameras and the screen's
    // canvases are drawn after it, sharp.
    bool edgeFilter = false;
    // Pictures with a see-through background (the shop's ball pictures): the
    // cameras clear with their background's alpha and ReadPixels keeps the
    // frame's alpha. Off: every frame is opaque.
    bool keepAlpha = false;
    // Times each pass with a glFinish around it and logs the means every
    // few seconds of frames (the frame itself gets slower).
    bool profilePasses = false;
};

class Renderer : public EngineSystem {
public:
    // Null with `error` set when the shaders or frame buffers cannot be made.
    static std::unique_ptr<Renderer> Create(RenderSurface& window, const RendererSettings& settings, std::string& error);
    ~Renderer() override;

    void OnRender() override;
    int order() const override { return 100; }

    // Off: frames are drawn only when the window is visible or a screenshot
    // is due (a hidden window then costs nothing per frame). On by default.
    void SetRenderEveryFrame(bool value) { renderEveryFrame_ = value; }
    bool renderEveryFrame() const { return renderEveryFrame_; }

    // Writes frame `frame` (Time::frameCount(), counted from 1) to `file`.
    void RequestScreenshot(const std::string& file, long frame);
    bool screenshotPending() const { return !screenshotFile_.empty(); }
    // Files written so far; failures go to the log and to lastError().
    int screenshotsWritten() const { return screenshotsWritten_; }
    const std::string& lastError() const { return lastError_; }

    // Draws the scene now.
    void RenderFrame();
    // Waits until the driver has finished every drawing command (timing).
    void Finish();
    // The last drawn frame, top row first, alpha forced to 255 (kept with
    // RendererSettings::keepAlpha: then premultiplied, as blending leaves it).
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);
    bool SavePng(const std::string& file);

    const RenderStats& lastStats() const { return stats_; }
    long framesRendered() const { return framesRendered_; }
    int msaaSamples() const { return samples_; }
    bool edgeFilter() const { return edgeFilter_; }

private:
    explicit Renderer(RenderSurface& window);
    bool Init(const RendererSettings& settings, std::string& error);
    bool EnsureTargets(int width, int height, std::string& error);
    void ReleaseTargets();
    void Present();
    // With profilePasses: waits for the driver and adds the time since the
    // last mark to `pass` (-1: only restarts the clock).
    void ProfileMark(int pass);
    void ProfileReport();

    RenderSurface& window_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<MeshPass> meshes_;
    std::unique_ptr<EffectPass> effects_;
    std::unique_ptr<UIPass> ui_;
    std::unique_ptr<DebugDrawPass> debug_;
    std::unique_ptr<EdgeFilterPass> edges_;  // with edgeFilter_
    unsigned drawFbo_ = 0, colorBuffer_ = 0, depthBuffer_ = 0;  // multisampled when samples_ > 1
    unsigned frameTexture_ = 0;  // drawFbo_'s colour with edgeFilter_, read by the filter
    // The frame shown and read back when samples_ > 1 or edgeFilter_ (then
    // with depthBuffer_ too, for the cameras drawn after the filter).
    unsigned resolveFbo_ = 0, resolveColor_ = 0;
    unsigned resolveDepth_ = 0;  // resolveFbo_'s depth when samples_ > 1
    int width_ = 0, height_ = 0;
    int samples_ = 0;
    bool edgeFilter_ = false;
    bool edgeIds_ = false;  // the filter smooths only where meshes meet
    // The last frame was resolved into the window's own framebuffer (and
    // is read back from there until it is shown).
    bool frameInWindow_ = false;
    bool windowSingleSampled_ = false;
#ifdef __EMSCRIPTEN__
    // A browser's canvas may be multisampled or cleared behind our back.
    static constexpr bool kDirectToWindow = false;
#else
    static constexpr bool kDirectToWindow = true;
#endif
    bool renderEveryFrame_ = true;
    bool keepAlpha_ = false;
    bool hasFrame_ = false;
    std::string screenshotFile_;
    long screenshotFrame_ = 0;
    int screenshotsWritten_ = 0;
    std::string lastError_;
    RenderStats stats_;
    long framesRendered_ = 0;
    enum { kPassShadow, kPassClear, kPassCameraUI, kPassMeshes, kPassEffects, kPassEdges, kPassOverlay,
           kPassResolve, kPassPresent, kPasses };
    static constexpr int kProfileFrames = 300;
    bool profile_ = false;
    double profileMs_[kPasses] = {};
    double profileLast_ = 0;
    int profileFrames_ = 0;
};

}  // namespace orvo
