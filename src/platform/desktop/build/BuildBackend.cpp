// The backend of a desktop build (ORVO_BACKEND=desktop, the default).
#include "platform/DesktopBackend.h"

namespace orvo {

std::unique_ptr<Backend> CreateBuildBackend() { return std::make_unique<DesktopBackend>(); }

}  // namespace orvo
