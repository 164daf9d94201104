/*
 * Reports the version and renderer of the current GL context, which must exist before any call; a
 * text that GL does not give becomes "?".
 */
#include "platform/GLContextInfo.h"

#include <epoxy/gl.h>

namespace orvo {

namespace {
std::string Text(GLenum name) {
    const char* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "?";
}
}  // namespace

int GLContextInfo::version() { return epoxy_gl_version(); }

bool GLContextInfo::isDesktopGL() { return epoxy_is_desktop_gl(); }

std::string GLContextInfo::versionText() { return Text(GL_VERSION); }

std::string GLContextInfo::rendererText() { return Text(GL_RENDERER); }

}  // namespace orvo
