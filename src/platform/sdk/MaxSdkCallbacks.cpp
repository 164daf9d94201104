/*
 * Hands out the running simulator's callbacks, or one static spare set without an engine.
 */
#include "platform/MaxSdkCallbacks.h"

#include "platform/MaxSdkSimulator.h"

namespace orvo {

MaxSdkCallbacks& MaxSdkCallbacks::Instance() {
    if (MaxSdkSimulator* sdk = MaxSdkSimulator::Current()) return sdk->callbacks();
    static MaxSdkCallbacks detached;
    return detached;
}

}  // namespace orvo
