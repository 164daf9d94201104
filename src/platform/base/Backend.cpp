/*
 * Hands out the installed backend or, when there is none, one built on first use and kept for the
 * process.
 */
#include "platform/Backend.h"

namespace orvo {

namespace {
std::unique_ptr<Backend>& Installed() {
    static std::unique_ptr<Backend> backend;
    return backend;
}
}  // namespace

Backend& Backend::Current() {
    if (Installed()) return *Installed();
    static const std::unique_ptr<Backend> built = CreateBuildBackend();
    return *built;
}

// Installing null brings the built one back. The replaced backend is destroyed, so references to
// it must not be kept.
void Backend::Install(std::unique_ptr<Backend> backend) { Installed() = std::move(backend); }

}  // namespace orvo
