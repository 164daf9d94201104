// The stand-in advert SDK's behaviour file (--ads-config FILE): any text
// either reads into unit settings within their documented ranges or fails
// with a ContentError.
#include <cstdlib>

#include "FuzzSetup.h"
#include "platform/ContentError.h"
#include "platform/MaxSdkSimulatorConfig.h"

using namespace orvo;

namespace {
void CheckUnit(const MaxSdkUnitConfig& unit) {
    for (float seconds : {unit.load_seconds, unit.show_seconds, unit.close_seconds})
        if (!(seconds >= 0.0f && seconds < 86400.0f)) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSetup::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path file = FuzzSetup::ScratchDir() / "ads-config.json";
    FuzzSetup::WriteFile(file, data, size);
    MaxSdkSimulatorConfig config;
    try {
        config = MaxSdkSimulatorConfig::LoadFile(file.string());
    } catch (const ContentError&) {
        return 0;
    }
    if (!(config.init_seconds >= 0.0f && config.init_seconds < 86400.0f)) std::abort();
    if (!config.defaults.id.empty()) std::abort();
    CheckUnit(config.defaults);
    for (const MaxSdkUnitConfig& unit : config.units) {
        if (unit.id.empty() || &config.For(unit.id) == &config.defaults) std::abort();
        CheckUnit(unit);
    }
    return 0;
}
