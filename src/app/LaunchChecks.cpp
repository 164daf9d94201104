/*
 * Tests the option values that name files, folders or an address and reports the first one that
 * cannot be used, paired with its option. Find() runs the tests in a fixed order and leaves the
 * output files to OutputFileProblem(), which tries a real open, since that also catches missing
 * permissions.
 */
#include "app/LaunchChecks.h"

#include <cstdio>
#include <filesystem>

#include "platform/ContentError.h"
#include "platform/MaxSdkSimulatorConfig.h"
#include "platform/RemoteConfigEndpoint.h"

using namespace orvo;
namespace fs = std::filesystem;

std::string LaunchChecks::OutputFileProblem(const std::string& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return "\"" + path + "\" is a folder, not a file";
    fs::path folder = fs::path(path).parent_path();
    // A bare name such as "run.json" has no parent path and lands in the current folder.
    if (folder.empty()) folder = ".";
    if (!fs::is_directory(folder, ec)) return "the folder \"" + folder.string() + "\" does not exist";
    // Opened for appending, so that nothing in it is lost by the check; a
    // file the check made is removed again.
    const bool existed = fs::exists(path, ec);
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (!file) return "\"" + path + "\" cannot be written";
    std::fclose(file);
    if (!existed) fs::remove(path, ec);
    return "";
}

std::optional<LaunchChecks::Problem> LaunchChecks::Find(const LaunchOptions& o) {
    std::error_code ec;
    // A folder that does not exist yet passes, because Launcher::SetUp() creates it.
    if (!o.dataDir.empty() && fs::exists(o.dataDir, ec) && !fs::is_directory(o.dataDir, ec))
        return Problem{"--data-dir", "\"" + o.dataDir + "\" is a file, not a folder"};
    const std::pair<const char*, const std::string*> outputs[] = {
        {"--log-file", &o.logFile}, {"--summary", &o.summaryFile}, {"--record", &o.recordFile},
        {"--trace", &o.traceFile},  {"--screenshot", &o.screenshotFile},
    };
    for (const auto& [option, path] : outputs) {
        if (path->empty()) continue;
        if (std::string problem = OutputFileProblem(*path); !problem.empty()) return Problem{option, problem};
    }
    // Just a folder is refused here; the script itself is read later, in Launcher::SetUpTouches().
    if (!o.scriptFile.empty() && fs::is_directory(o.scriptFile, ec))
        return Problem{"--script", "\"" + o.scriptFile + "\" is a folder, not a touch script"};
    if (!o.adsConfig.empty()) {
        // A ContentError becomes the problem's text; an exception of another type goes on to the
        // caller.
        try {
            MaxSdkSimulatorConfig::LoadFile(o.adsConfig);
        } catch (const ContentError& e) {
            return Problem{"--ads-config", e.what()};
        }
    }
    if (!o.remoteConfigUrl.empty()) {
        // The address is not repeated: it may carry a password.
        std::string whyNot;
        if (!RemoteConfigEndpoint::Parse(o.remoteConfigUrl, &whyNot)) return Problem{"--remote-config-url", whyNot};
    }
    return std::nullopt;
}
