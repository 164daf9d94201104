// The backend of a headless build (ORVO_BACKEND=headless, and the test
// program that proves the engine runs without SDL, GL or OpenAL).
#include "platform/HeadlessBackend.h"

namespace orvo {

std::unique_ptr<Backend> CreateBuildBackend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace orvo
