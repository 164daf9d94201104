// The backend of a web build (ORVO_BACKEND=web, emscripten).
#include "platform/WebBackend.h"

namespace orvo {

std::unique_ptr<Backend> CreateBuildBackend() { return std::make_unique<WebBackend>(); }

}  // namespace orvo
