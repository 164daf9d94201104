#pragma once
// Facts about the GL context current on this thread, for the window that
// made it (the renderer's room is the one that speaks GL).
#include <string>

namespace orvo {

class GLContextInfo {
public:
    // 33 for GL 3.3, 30 for ES 3.0; 0 when no context is current.
    static int version();
    // False for OpenGL ES.
    static bool isDesktopGL();
    // The driver's GL_VERSION and GL_RENDERER texts ("?" when missing).
    static std::string versionText();
    static std::string rendererText();
};

}  // namespace orvo
