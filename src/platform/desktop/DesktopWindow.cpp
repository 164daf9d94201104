#include "platform/DesktopWindow.h"

#include "platform/Engine.h"
#include "platform/Renderer.h"
#include "platform/Window.h"

namespace orvo {

DesktopWindow::DesktopWindow(std::unique_ptr<Window> window) : window_(std::move(window)) {}

DesktopWindow::~DesktopWindow() {
    renderer_.reset();
    window_.reset();
}

bool DesktopWindow::StartDrawing(std::string& error) {
    renderer_ = Renderer::Create(*window_, RendererSettings{}, error);
    return renderer_ != nullptr;
}

void DesktopWindow::Attach(Engine& engine) {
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

void DesktopWindow::SetDrawEveryFrame(bool on) {
    if (renderer_) renderer_->SetRenderEveryFrame(on);
}

void DesktopWindow::RequestScreenshot(const std::string& file, long frame) {
    if (renderer_) renderer_->RequestScreenshot(file, frame);
}

int DesktopWindow::screenshotsWritten() const { return renderer_ ? renderer_->screenshotsWritten() : 0; }

}  // namespace orvo
