#pragma once
// What the renderer draws into: the default framebuffer of a window's GL
// context (the desktop's SDL window, a browser's canvas), of a size in
// pixels, shown by Present. The context must be current while the renderer
// lives.
namespace orvo {

class RenderSurface {
public:
    virtual ~RenderSurface() = default;

    virtual bool visible() const = 0;
    virtual int drawableWidth() const = 0;
    virtual int drawableHeight() const = 0;
    // Shows the frame drawn into the default framebuffer.
    virtual void Present() = 0;
    // Present waits for the display: the renderer finishes its drawing
    // before, so that the wait can be told apart from the work.
    virtual bool swapWaitsForDisplay() const { return false; }
};

}  // namespace orvo
