#pragma once
// The web build's stand-in for libepoxy: a browser gives WebGL 2, which is
// OpenGL ES 3.0 with every entry point linked directly, so nothing needs
// loading and the answers below are fixed.
#include <GLES3/gl3.h>

static inline int epoxy_gl_version(void) { return 30; }
static inline bool epoxy_is_desktop_gl(void) { return false; }
