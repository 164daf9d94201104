#include "platform/Renderer.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include <epoxy/gl.h>

#include "platform/Camera.h"
#include "platform/DebugDraw.h"
#include "platform/DebugDrawPass.h"
#include "platform/Engine.h"
#include "platform/EdgeFilterPass.h"
#include "platform/EffectPass.h"
#include "platform/Light.h"
#include "platform/Log.h"
#include "platform/MeshPass.h"
#include "platform/PngFile.h"
#include "platform/RenderSurface.h"
#include "platform/Screen.h"
#include "platform/TextureCache.h"
#include "platform/Time.h"
#include "platform/UIPass.h"

namespace orvo {

std::unique_ptr<Renderer> Renderer::Create(RenderSurface& window, const RendererSettings& settings, std::string& error) {
    std::unique_ptr<Renderer> r(new Renderer(window));
    if (!r->Init(settings, error)) return nullptr;
    return r;
}

Renderer::Renderer(RenderSurface& window) : window_(window) {}

Renderer::~Renderer() {
    ReleaseTargets();
    debug_.reset();
    edges_.reset();
    ui_.reset();
    effects_.reset();
    meshes_.reset();
    textures_.reset();
}

bool Renderer::Init(const RendererSettings& settings, std::string& error) {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // A multisampled frame can be resolved only into a single-sampled one.
    GLint windowSamples = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetIntegerv(GL_SAMPLE_BUFFERS, &windowSamples);
    windowSingleSampled_ = windowSamples == 0;
    samples_ = std::clamp(settings.msaaSamples, 0, static_cast<int>(maxSamples));
    if (samples_ == 1) samples_ = 0;
    edgeFilter_ = settings.edgeFilter;
    if (edgeFilter_) samples_ = 0;
    keepAlpha_ = settings.keepAlpha;
    profile_ = settings.profilePasses;
    textures_ = std::make_unique<TextureCache>();
    meshes_ = std::make_unique<MeshPass>();
    // Pictures that keep their alpha cannot lend it to the filter.
    edgeIds_ = edgeFilter_ && !keepAlpha_;
    meshes_->SetEdgeIds(edgeIds_);
    // Without samples of its own a pixel sees a line only where it crosses its centre.
    meshes_->SetThinLines(samples_ <= 1);
    effects_ = std::make_unique<EffectPass>();
    ui_ = std::make_unique<UIPass>();
    debug_ = std::make_unique<DebugDrawPass>();
    if (edgeFilter_) {
        edges_ = std::make_unique<EdgeFilterPass>();
        if (!edges_->Init(error)) {
            error = "renderer: " + error;
            return false;
        }
    }
    if (!meshes_->Init(error) || !effects_->Init(error) || !ui_->Init(error) || !debug_->Init(error)) {
        error = "renderer: " + error;
        return false;
    }
    if (!EnsureTargets(Screen::width(), Screen::height(), error)) return false;
    GLenum glError = glGetError();
    if (glError != GL_NO_ERROR) {
        error = "renderer: GL error " + std::to_string(glError) + " while setting up";
        return false;
    }
    return true;
}

void Renderer::ReleaseTargets() {
    if (drawFbo_) glDeleteFramebuffers(1, &drawFbo_);
    if (colorBuffer_) glDeleteRenderbuffers(1, &colorBuffer_);
    if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
    if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
    if (resolveColor_) glDeleteRenderbuffers(1, &resolveColor_);
    if (resolveDepth_) glDeleteRenderbuffers(1, &resolveDepth_);
    resolveDepth_ = 0;
    if (frameTexture_) glDeleteTextures(1, &frameTexture_);
    drawFbo_ = colorBuffer_ = depthBuffer_ = resolveFbo_ = resolveColor_ = frameTexture_ = 0;
    width_ = height_ = 0;
}

bool Renderer::EnsureTargets(int width, int height, std::string& error) {
    if (width == width_ && height == height_ && drawFbo_) return true;
    ReleaseTargets();
    auto makeBuffer = [](GLenum format, int samples, int w, int h) {
        GLuint rb = 0;
        glGenRenderbuffers(1, &rb);
        glBindRenderbuffer(GL_RENDERBUFFER, rb);
        if (samples > 1) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
        else glRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
        return rb;
    };
    depthBuffer_ = makeBuffer(GL_DEPTH24_STENCIL8, samples_, width, height);
    glGenFramebuffers(1, &drawFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    if (edgeFilter_) {
        glGenTextures(1, &frameTexture_);
        glBindTexture(GL_TEXTURE_2D, frameTexture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frameTexture_, 0);
    } else {
        colorBuffer_ = makeBuffer(GL_RGBA8, samples_, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE && (samples_ > 1 || edgeFilter_)) {
        resolveColor_ = makeBuffer(GL_RGBA8, 0, width, height);
        glGenFramebuffers(1, &resolveFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
        // The cameras after the filter draw on with the world's depth; after
        // the resolve, with a depth of their own.
        if (!edgeFilter_) resolveDepth_ = makeBuffer(GL_DEPTH24_STENCIL8, 0, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  edgeFilter_ ? depthBuffer_ : resolveDepth_);
        status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "renderer: offscreen frame " + std::to_string(width) + "x" + std::to_string(height) +
                " incomplete (status " + std::to_string(status) + ")";
        ReleaseTargets();
        return false;
    }
    width_ = width;
    height_ = height;
    hasFrame_ = false;
    return true;
}

void Renderer::RequestScreenshot(const std::string& file, long frame) {
    screenshotFile_ = file;
    screenshotFrame_ = std::max(1L, frame);
}

void Renderer::OnRender() {
    long frame = Time::frameCount();
    bool screenshotDue = screenshotPending() && frame >= screenshotFrame_;
    if (!renderEveryFrame_ && !window_.visible() && !screenshotDue) return;
    RenderFrame();
    if (screenshotDue) {
        std::string file = screenshotFile_;
        screenshotFile_.clear();
        if (SavePng(file))
            Log::Info("Screenshot of frame {} written to {} ({} draw calls, {} meshes, {} triangles, {} UI quads)",
                      frame, file, stats_.drawCalls, stats_.meshes, stats_.triangles, stats_.uiQuads);
    }
    if (window_.visible()) Present();
}

void Renderer::RenderFrame() {
    std::string error;
    if (!EnsureTargets(Screen::width(), Screen::height(), error)) {
        if (lastError_ != error) Log::Error(error);
        lastError_ = error;
        return;
    }
    stats_ = RenderStats{};
    std::vector<Camera*> cameras = Camera::allCameras();
    Camera* focus = Camera::main();
    if (!focus && !cameras.empty()) focus = cameras.front();
    const DebugDraw* debug = Engine::Current() ? Engine::Current()->FindSystem<DebugDraw>() : nullptr;
    ProfileMark(-1);
    meshes_->BeginFrame(Light::main(), focus, stats_);
    ProfileMark(kPassShadow);

    // The cameras up to `smoothAfter` draw into the anti-aliased target;
    // after it, that is resolved (or filtered) into the shown frame and
    // the rest is drawn there sharp, without paying for samples or the
    // filter: with the edge filter the world's (perspective) cameras are
    // filtered, with multisampling every camera up to the last that draws
    // meshes is multisampled (the UI's canvases over the world are not).
    int smoothAfter = -1;
    const bool smoothed = edgeFilter_ || samples_ > 1;
    // The shown frame is drawn straight into the window when it is shown
    // there at its size: resolved or filtered into it, or, without
    // anti-aliasing, drawn there from the start. A copy of the whole frame
    // to present it is a tenth of a software rasterizer's frame. The
    // world's debug lines need its depth, which after a resolve or the
    // filter only the offscreen frame keeps.
    frameInWindow_ = kDirectToWindow && !keepAlpha_ && window_.visible() && windowSingleSampled_ &&
                     window_.drawableWidth() == width_ && window_.drawableHeight() == height_ &&
                     !(smoothed && debug && focus);
    const unsigned shown = frameInWindow_ ? 0 : smoothed ? resolveFbo_ : drawFbo_;
    for (size_t i = 0; i < cameras.size(); ++i)
        if (edgeFilter_ ? !cameras[i]->orthographic : samples_ > 1 && meshes_->HasMeshesFor(*cameras[i]))
            smoothAfter = static_cast<int>(i);
    glBindFramebuffer(GL_FRAMEBUFFER, !smoothed || smoothAfter < 0 ? shown : drawFbo_);
    glViewport(0, 0, width_, height_);
    glDepthMask(GL_TRUE);
    // Every clear of the multisampled target is a pass over all its samples:
    // the frame is cleared once (to the first camera's background, black
    // without one) and a later camera clears again only what it must: the
    // colour when it has a background, the depth only when it draws meshes
    // over depth that earlier meshes wrote. Canvases and effects do not
    // write depth.
    // Depth is always cleared with the stencil that shares its buffer
    // (unused, but cleared all the same): a clear of the depth alone has
    // to keep the stencil bits, which a software rasterizer does value by
    // value, a tenth of the frame's work at 4x multisampling.
    constexpr GLbitfield kDepth = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    const bool firstClearsColor = !cameras.empty() && cameras.front()->clearColor;
    if (!firstClearsColor) {
        glClearColor(0, 0, 0, keepAlpha_ ? 0.0f : 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | kDepth);
        stats_.clears += 1;
    }
    // Depth written by an earlier camera's meshes and not cleared since.
    bool earlierDepth = false;
    const auto clearDepth = [&] {
        if (!earlierDepth) return;
        glDepthMask(GL_TRUE);
        glClear(kDepth);
        stats_.clears += 1;
        earlierDepth = false;
    };
    for (size_t i = 0; i < cameras.size(); ++i) {
        Camera* cam = cameras[i];
        if (cam->clearColor) {
            const Color& c = cam->backgroundColor;
            glClearColor(c.r, c.g, c.b, keepAlpha_ ? c.a : 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | kDepth);
            stats_.clears += 1;
            earlierDepth = false;
        }
        // A camera's canvases lie behind the meshes it draws on its layers
        // (3D pictures in screens stand in front of their panels).
        ProfileMark(kPassClear);
        ui_->Draw(cam, *textures_, stats_);
        ProfileMark(kPassCameraUI);
        const bool drewMeshes = meshes_->Draw(*cam, *textures_, stats_, clearDepth);
        ProfileMark(kPassMeshes);
        effects_->Draw(*cam, stats_, clearDepth);
        ProfileMark(kPassEffects);
        if (drewMeshes) earlierDepth = true;
        if (static_cast<int>(i) == smoothAfter && edgeFilter_) {
            glBindFramebuffer(GL_FRAMEBUFFER, shown);
            glViewport(0, 0, width_, height_);
            edges_->Draw(frameTexture_, width_, height_, edgeIds_);
            glDepthMask(GL_TRUE);
            // The offscreen frame shares the world's depth; the window's
            // depth holds nothing of it, and a later camera's meshes clear it.
            if (frameInWindow_) earlierDepth = true;
            ProfileMark(kPassEdges);
        } else if (static_cast<int>(i) == smoothAfter) {
            // The world's debug lines are drawn later against its depth.
            const bool keepDepth = debug && focus;
            glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shown);
            glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_,
                              GL_COLOR_BUFFER_BIT | (keepDepth ? GL_DEPTH_BUFFER_BIT : 0), GL_NEAREST);
            glBindFramebuffer(GL_FRAMEBUFFER, shown);
            glDepthMask(GL_TRUE);
            // Without the world's depth, a later camera's meshes clear it first.
            earlierDepth = !keepDepth;
            ProfileMark(kPassResolve);
        }
    }
    if (debug && focus) debug_->DrawWorld(*debug, *focus, width_, height_, stats_);
    ui_->Draw(nullptr, *textures_, stats_);
    if (debug) debug_->DrawScreen(*debug, width_, height_, stats_);
    ProfileMark(kPassOverlay);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    hasFrame_ = true;
    framesRendered_ += 1;
}

void Renderer::Finish() { glFinish(); }

void Renderer::Present() {
    if (!hasFrame_) return;
    if (!frameInWindow_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_ ? resolveFbo_ : drawFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        int w = window_.drawableWidth(), h = window_.drawableHeight();
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    if (window_.swapWaitsForDisplay()) glFinish();
    window_.Present();
    // The window's frame is gone once shown: nothing is left to read back.
    if (frameInWindow_) hasFrame_ = false;
    ProfileMark(kPassPresent);
    ProfileReport();
}

void Renderer::ProfileMark(int pass) {
    if (!profile_) return;
    glFinish();
    const double now = std::chrono::duration<double, std::milli>(
                           std::chrono::steady_clock::now().time_since_epoch()).count();
    if (pass >= 0 && profileLast_ > 0) profileMs_[pass] += now - profileLast_;
    profileLast_ = now;
}

void Renderer::ProfileReport() {
    if (!profile_ || ++profileFrames_ < kProfileFrames) return;
    static constexpr const char* kNames[kPasses] = {"shadow map", "clears", "camera UI", "meshes",
                                                    "effects", "edge filter", "overlay UI", "resolve",
                                                    "present"};
    std::string line = "Render passes, ms a frame over " + std::to_string(profileFrames_) + " frames:";
    double total = 0;
    for (int i = 0; i < kPasses; ++i) {
        total += profileMs_[i];
        line += " " + std::string(kNames[i]) + " " + std::to_string(profileMs_[i] / profileFrames_).substr(0, 5) + ";";
        profileMs_[i] = 0;
    }
    line += " total " + std::to_string(total / profileFrames_).substr(0, 5);
    Log::Info(line);
    profileFrames_ = 0;
}

bool Renderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!hasFrame_) return false;
    width = width_;
    height = height_;
    std::vector<uint8_t> raw(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameInWindow_ ? 0 : resolveFbo_ ? resolveFbo_ : drawFbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    rgba.resize(raw.size());
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) std::memcpy(&rgba[y * row], &raw[(height - 1 - y) * row], row);
    // Blending leaves alpha below 255 where see-through things were drawn.
    if (!keepAlpha_)
        for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

bool Renderer::SavePng(const std::string& file) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    std::string error;
    if (!ReadPixels(rgba, w, h)) error = "no frame has been drawn yet";
    else PngFile::Write(file, rgba, w, h, error);
    if (error.empty()) {
        screenshotsWritten_ += 1;
        return true;
    }
    lastError_ = "Screenshot: " + error;
    Log::Error(lastError_);
    return false;
}

}  // namespace orvo
