#include "platform/AppSettings.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/Log.h"

namespace orvo {

namespace {
struct State {
    std::map<std::string, std::string> overrides;
    std::map<std::string, std::string> file;
};
State& S() {
    static State s;
    return s;
}

std::string EnvName(const std::string& name) {
    std::string env = "ORVO_";
    for (char c : name) env += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return env;
}

bool Lookup(const std::string& name, std::string& out) {
    if (auto it = S().overrides.find(name); it != S().overrides.end()) { out = it->second; return true; }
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

void AppSettings::LoadFile(const std::string& dir) {
    S().file.clear();
    std::filesystem::path p = std::filesystem::path(dir) / "settings.json";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(p, ec)) return;
    std::ifstream in(p);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object()) {
        Log::Error("Settings file " + p.string() + " is not a JSON object; ignored");
        return;
    }
    for (auto& [k, v] : j.items()) {
        if (v.is_string()) S().file[k] = v.get<std::string>();
        else Log::Warning("Settings file " + p.string() + ": \"" + k + "\" is not a string; ignored");
    }
}

void AppSettings::ClearForTesting() {
    S().overrides.clear();
    S().file.clear();
}

}  // namespace orvo
