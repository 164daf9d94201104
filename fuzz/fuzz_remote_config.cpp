// The remote value "advertisement" (the advert play settings): any text
// either is one JSON array read into entries, or fails with a ContentError.
#include <cstdlib>

#include "FuzzSetup.h"
#include "platform/ContentError.h"
#include "services/RemoteConfigJson.h"
#include "services/RemoteConfigManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSetup::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string value = FuzzSetup::Text(data, size);
    RemoteConfigJson settings;
    try {
        settings = RemoteConfigManager::ReadWrapped(RemoteConfigManager::WrapRemoteValue(value));
    } catch (const orvo::ContentError&) {
        return 0;
    }
    // Taken only when the value on its own is a single JSON array.
    const nlohmann::json alone = nlohmann::json::parse(value, nullptr, false);
    if (alone.is_discarded() || !alone.is_array() || alone.size() != settings.remoteConfigDatas.size()) std::abort();
    return 0;
}
