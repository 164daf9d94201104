// settings.json (configuration or data folder): any file content either gives its string
// members as settings or is ignored with a logged error, never a throw. The
// settings the engine reads as more than text (the remote configuration's
// address and time-out, the cloud services' forced status) go through their
// own readers here too.
#include <cstdlib>

#include "FuzzSetup.h"
#include "platform/AppSettings.h"
#include "platform/DependencyStatus.h"
#include "platform/FirebaseRemoteConfig.h"

using namespace orvo;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSetup::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string dir = FuzzSetup::ScratchDir().string();
    FuzzSetup::WriteFile(FuzzSetup::ScratchDir() / "settings.json", data, size);
    AppSettings::ClearForTesting();
    AppSettings::LoadFile(dir);
    // Names the game asks for; the environment of a fuzzing run sets none of them.
    for (const char* name : {"max_sdk_key", "remote_config_url", "remote_config_timeout_seconds", "firebase_status", ""}) {
        const std::string value = AppSettings::Get(name, "fallback");
        if (!AppSettings::Has(name) && value != "fallback") std::abort();
    }

    const FirebaseRemoteConfig::Settings remote = FirebaseRemoteConfig::SettingsFromAppSettings(dir);
    if (remote.timeout < std::chrono::seconds(1) || remote.timeout > std::chrono::seconds(120)) std::abort();
    if (remote.endpoint && remote.endpoint->host().empty()) std::abort();
    if (const std::optional<DependencyStatus> status = ParseDependencyStatus(AppSettings::Get("firebase_status"))) {
        if (DependencyStatusName(*status) != AppSettings::Get("firebase_status")) std::abort();
    }
    return 0;
}
