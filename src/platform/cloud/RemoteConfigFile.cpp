/*
 * Keeps the activated configuration values in a JSON file between runs. Load accepts the file
 * whole or not at all: a damaged one is renamed out of the way and the run starts with no
 * activated values. Save writes a temporary file and renames it over the old one. Failures are
 * logged rather than thrown by the file steps, so a lost file costs stored values, not the start.
 */
#include "platform/RemoteConfigFile.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/RecordReader.h"
#include "platform/TextFile.h"

namespace fs = std::filesystem;

namespace orvo {

namespace {
constexpr const char* kPrefix = "RemoteConfig (simulated): ";

// UTC without colons or spaces, so it fits in a file name. The 16 characters and the terminator
// fit easily in the buffer.
std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}
}  // namespace

std::map<std::string, std::string> RemoteConfigFile::Load() const {
    std::error_code ec;
    // A missing file is normal on a first run and is not logged.
    if (!fs::exists(path_, ec)) return {};
    std::string text, error;
    // A file that cannot be read stays where it is, unlike a damaged one: its contents may be
    // fine.
    if (!TextFile::Read(path_, kMaximumFileBytes, "the activated values", text, error)) {
        Log::Error("{}{}: {}; starting without activated values", kPrefix, path_, error);
        return {};
    }
    // The false turns parse exceptions off; a syntax error gives a discarded value, tested next.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        MoveAside("it is not a JSON object");
        return {};
    }
    const auto activated = json.find("activated");
    if (activated == json.end() || !activated->is_object()) {
        MoveAside("it has no \"activated\" object");
        return {};
    }
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : activated->items()) {
        // One value that is not a string rejects the whole file, so a run never mixes stored
        // values with gaps: {"a": "1", "b": 2} yields nothing, not just "a".
        if (!value.is_string()) {
            MoveAside("/activated/" + Log::Quote(key) + " is " + RecordReader::Describe(value) + ", not a text");
            return {};
        }
        values[key] = value.get<std::string>();
    }
    return values;
}

bool RemoteConfigFile::Save(const std::map<std::string, std::string>& values) const {
    nlohmann::json json = {{"activated", nlohmann::json::object()}};
    for (const auto& [key, value] : values) json["activated"][key] = value;
    const fs::path target(path_);
    // Placed beside the target, so the rename stays within one file system and replaces the old
    // file in one step.
    const fs::path temporary = target.string() + ".tmp";
    std::error_code ec;
    // The error is not looked at, because a missing folder makes the write below fail, and that is
    // reported.
    fs::create_directories(target.parent_path(), ec);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << json.dump(2) << '\n';
        // Pushes buffered text out now, so that a full disk shows in the test that follows and the
        // old file is not replaced by a cut-off one.
        out.flush();
        if (!out) {
            Log::Error("{}cannot write {}; the activated values stay for this run only", kPrefix, temporary.string());
            fs::remove(temporary, ec);
            return false;
        }
    }
    fs::rename(temporary, target, ec);
    if (ec) {
        Log::Error("{}cannot replace {}: {}; the activated values stay for this run only", kPrefix, path_,
                   ec.message());
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

// Keeps the damaged content under a new name, out of reach of the next Save. If the rename fails,
// the file stays in place and a later Load meets it again.
void RemoteConfigFile::MoveAside(const std::string& why) const {
    const std::string aside = path_ + ".damaged-" + UtcStamp();
    std::error_code ec;
    fs::rename(path_, aside, ec);
    if (ec) {
        Log::Error("{}{} is damaged ({}) and could not be moved aside: {}; starting without activated values",
                   kPrefix, path_, why, ec.message());
        return;
    }
    Log::Error("{}{} is damaged ({}); moved to {}; starting without activated values", kPrefix, path_, why, aside);
}

}  // namespace orvo
