#pragma once
// The desktop's HostWindow: the SDL window and the engine's GL renderer
// drawing into it. The renderer goes first: its GL objects need the window's
// context.
#include <memory>

#include "platform/Backend.h"
#include "platform/HostWindow.h"

namespace orvo {

class Renderer;
class Window;

class DesktopWindow : public HostWindow {
public:
    DesktopWindow(std::unique_ptr<Window> window, bool keepAlpha);
    // Opens the SDL window the settings describe (null with `error` set).
    static std::unique_ptr<HostWindow> Open(const HostWindowSettings& settings, std::string& error);
    ~DesktopWindow() override;

    bool StartDrawing(std::string& error) override;
    bool DrawAndRead(std::vector<uint8_t>& rgba, int& width, int& height) override;
    void Attach(Engine& engine) override;
    void Detach(Engine& engine) override;

    bool visible() const override;
    bool closeRequested() const override;
    const std::string& glDescription() const override;
    bool swapWaitsForDisplay() const override;
    int refreshRate() const override;
    double lastPresentWaitSeconds() const override;

    void SetDrawEveryFrame(bool on) override;
    void RequestScreenshot(const std::string& file, long frame) override;
    int screenshotsWritten() const override;

private:
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    bool keepAlpha_ = false;
};

}  // namespace orvo
