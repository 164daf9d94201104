/*
 * Answers string settings by name from three layers: values set in the program, then environment
 * variables, then settings.json files. Each lookup walks the layers in that order and stops at the
 * first hit. Loading replaces only the file layer, so it can run before or after Set without
 * changing which value wins.
 */
#include "platform/AppSettings.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/GlobalState.h"
#include "platform/TextFile.h"

namespace orvo {

namespace {
struct State {
    std::map<std::string, std::string> overrides;
    std::map<std::string, std::string> file;
};
// A function-local static is built on first use, so it is ready even when another static
// initialiser asks for a setting.
State& S() {
    static State s;
    return s;
}

GlobalState::Registration resetSettings("AppSettings", &AppSettings::ClearForTesting);

// For example, "ads_config" becomes "ORVO_ADS_CONFIG". The cast to unsigned char matters because
// toupper is undefined for negative char values.
std::string EnvName(const std::string& name) {
    std::string env = "ORVO_";
    for (char c : name) env += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return env;
}

bool Lookup(const std::string& name, std::string& out) {
    if (auto it = S().overrides.find(name); it != S().overrides.end()) { out = it->second; return true; }
    // An empty environment variable counts as unset and falls through to the file layer, whereas
    // an empty string in the overrides or the file counts as found.
    if (const char* v = std::getenv(EnvName(name).c_str()); v && *v) { out = v; return true; }
    if (auto it = S().file.find(name); it != S().file.end()) { out = it->second; return true; }
    return false;
}
}  // namespace

std::string AppSettings::Get(const std::string& name, const std::string& fallback) {
    std::string v;
    return Lookup(name, v) ? v : fallback;
}

bool AppSettings::Has(const std::string& name) {
    std::string v;
    return Lookup(name, v);
}

void AppSettings::Set(const std::string& name, const std::string& value) { S().overrides[name] = value; }

namespace {
// Adds the file's strings to the file layer (over what is there already).
void ReadInto(const std::filesystem::path& p) {
    std::string text, error;
    if (!TextFile::Read(p.string(), AppSettings::kMaximumFileBytes, "a settings file", text, error)) {
        Log::Error("Settings file {} not used: {}", p.string(), error);
        return;
    }
    // With exceptions turned off, a syntax error gives a discarded value, which is not an object
    // and so ends in the branch below.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        Log::Error("Settings file {} is not a JSON object; ignored", p.string());
        return;
    }
    for (auto& [k, v] : j.items()) {
        if (v.is_string()) S().file[k] = v.get<std::string>();
        else Log::Warning("Settings file {}: {} is not a string; ignored", p.string(), Log::Quote(k));
    }
}

bool IsFile(const std::filesystem::path& p) {
    // The error_code overload keeps a missing or unreachable path from throwing; it simply yields
    // false.
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}
}  // namespace

void AppSettings::LoadFile(const std::string& dir) {
    // Cleared first, so values of an earlier load vanish even when this folder has no settings
    // file.
    S().file.clear();
    std::filesystem::path p = std::filesystem::path(dir) / "settings.json";
    if (IsFile(p)) ReadInto(p);
}

void AppSettings::LoadFiles(const std::string& configDir, const std::string& dataDir) {
    S().file.clear();
    const std::filesystem::path current = std::filesystem::path(configDir) / "settings.json";
    const std::filesystem::path old = std::filesystem::path(dataDir) / "settings.json";
    std::error_code ec;
    // Recognises one file reached through two paths, which would otherwise be read twice and
    // reported as misplaced. If a file is missing this is false, and the IsFile checks decide.
    const bool same = std::filesystem::equivalent(current, old, ec);
    if (!same && IsFile(old)) {
        // Still read, so that an update loses no key or endpoint; read first,
        // so that the configuration folder's values win.
        ReadInto(old);
        if (IsFile(current))
            Log::Warning("Settings file {} is in the data folder; its values are read under those of {}: move what is "
                         "still needed there and delete it", old.string(), current.string());
        else
            Log::Warning("Settings file {} is in the data folder; move it to {}", old.string(), current.string());
    }
    if (IsFile(current)) ReadInto(current);
}

// Environment variables are not touched, so they still answer lookups afterwards.
void AppSettings::ClearForTesting() {
    S().overrides.clear();
    S().file.clear();
}

}  // namespace orvo
