// remote_config.json in the data folder (the activated remote values kept
// between runs): any file content either gives its texts or is moved aside
// as damaged and gives none, never a throw.
#include <cstdlib>

#include "FuzzSetup.h"
#include "platform/RemoteConfigFile.h"

using namespace orvo;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSetup::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path dir = FuzzSetup::ScratchDir() / "data";
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directory(dir);
    const std::filesystem::path file = dir / "remote_config.json";
    FuzzSetup::WriteFile(file, data, size);
    const RemoteConfigFile store(file.string());
    const std::map<std::string, std::string> values = store.Load();
    // A file that gave nothing was damaged (or held an empty object) and is
    // no longer in the way of the next save.
    if (values.empty() && std::filesystem::exists(file)) {
        const nlohmann::json json = nlohmann::json::parse(FuzzSetup::Text(data, size), nullptr, false);
        const bool emptyButSound = json.is_object() && json.contains("activated") && json["activated"].is_object() &&
                                   json["activated"].empty();
        if (!emptyButSound) std::abort();
    }
    if (!values.empty() && store.Save(values) && store.Load() != values) std::abort();
    return 0;
}
