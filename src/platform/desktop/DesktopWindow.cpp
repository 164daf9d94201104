/*
 * Pairs an SDL window with the GL renderer that draws into it, behind one host interface. Open
 * makes the window, StartDrawing then makes the renderer, and from there frames come through the
 * engine once Attach has registered both as systems, or one at a time through DrawAndRead. Until
 * StartDrawing succeeds there is no renderer, and the calls that need one do nothing or return
 * false or 0.
 */
#include "platform/DesktopWindow.h"

#include <cstdlib>
#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Renderer.h"
#include "platform/Window.h"

namespace orvo {

DesktopWindow::DesktopWindow(std::unique_ptr<Window> window, bool keepAlpha)
    : window_(std::move(window)), keepAlpha_(keepAlpha) {}

std::unique_ptr<HostWindow> DesktopWindow::Open(const HostWindowSettings& settings, std::string& error) {
    WindowSettings ws;
    ws.width = settings.width;
    ws.height = settings.height;
    ws.title = settings.title;
    ws.visible = settings.visible;
    ws.vsync = settings.vsync;
    std::unique_ptr<Window> window = Window::Open(ws, error);
    if (!window) return nullptr;
    return std::make_unique<DesktopWindow>(std::move(window), settings.keepAlpha);
}

DesktopWindow::~DesktopWindow() {
    // Explicit resets hold this order whatever order the members are declared in.
    renderer_.reset();
    window_.reset();
}

bool DesktopWindow::StartDrawing(std::string& error) {
    RendererSettings settings;
    settings.keepAlpha = keepAlpha_;
    // ORVO_ANTIALIASING=msaa4|msaa2|edge|none picks the renderer's
    // anti-aliasing, to compare them on one machine.
    if (const char* aa = std::getenv("ORVO_ANTIALIASING")) {
        const std::string mode = aa;
        // Sampling and the edge filter exclude each other here: msaa2 gives 2 samples without the
        // filter, none gives 0 samples without it.
        if (mode == "msaa4" || mode == "msaa2" || mode == "none") {
            settings.edgeFilter = false;
            settings.msaaSamples = mode == "msaa4" ? 4 : mode == "msaa2" ? 2 : 0;
        } else if (mode == "edge") {
            settings.edgeFilter = true;
            settings.msaaSamples = 0;
        } else {
            Log::Warning("ORVO_ANTIALIASING " + Log::Quote(mode) +
                         " is none of msaa4, msaa2, edge, none: the default is used");
        }
    }
    // ORVO_RENDER_PROFILE=1 logs what each pass of a frame costs.
    if (const char* profile = std::getenv("ORVO_RENDER_PROFILE")) settings.profilePasses = std::string(profile) == "1";
    // On failure renderer_ is left null, so the window still answers its queries while DrawAndRead
    // returns false.
    renderer_ = Renderer::Create(*window_, settings, error);
    return renderer_ != nullptr;
}

bool DesktopWindow::DrawAndRead(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!renderer_) return false;
    renderer_->RenderFrame();
    return renderer_->ReadPixels(rgba, width, height);
}

void DesktopWindow::Attach(Engine& engine) {
    // The engine gets plain pointers; ownership stays here. The renderer is added only if it
    // exists by now, so StartDrawing has to come before Attach. Detach makes the same test and
    // removes the two in reverse order.
    engine.AddSystem(window_.get());
    if (renderer_) engine.AddSystem(renderer_.get());
}

void DesktopWindow::Detach(Engine& engine) {
    if (renderer_) engine.RemoveSystem(renderer_.get());
    engine.RemoveSystem(window_.get());
}

bool DesktopWindow::visible() const { return window_->visible(); }

bool DesktopWindow::closeRequested() const { return window_->closeRequested(); }

const std::string& DesktopWindow::glDescription() const { return window_->glDescription(); }

bool DesktopWindow::swapWaitsForDisplay() const { return window_->swapWaitsForDisplay(); }

int DesktopWindow::refreshRate() const { return window_->refreshRate(); }

double DesktopWindow::lastPresentWaitSeconds() const { return window_->lastPresentWaitSeconds(); }

void DesktopWindow::SetDrawEveryFrame(bool on) {
    if (renderer_) renderer_->SetRenderEveryFrame(on);
}

void DesktopWindow::RequestScreenshot(const std::string& file, long frame) {
    if (renderer_) renderer_->RequestScreenshot(file, frame);
}

int DesktopWindow::screenshotsWritten() const { return renderer_ ? renderer_->screenshotsWritten() : 0; }

}  // namespace orvo
