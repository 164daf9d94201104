#pragma once
// Installation settings that are not player state: the mediation SDK key,
// service endpoints, stand-in behaviour. Looked up, in order, from
//   1. values set by the launcher (command-line options),
//   2. the environment variable ORVO_<NAME> (upper case),
//   3. the file settings.json in the configuration folder (an object of
//      strings; Application::DefaultConfigPath()),
//   4. settings.json in the data folder, where older versions kept it (read
//      with a warning that says where to move it).
// Secrets read here are never logged by this class.
#include <map>
#include <string>

namespace orvo {

class AppSettings {
public:
    static std::string Get(const std::string& name, const std::string& fallback = "");
    static bool Has(const std::string& name);
    static void Set(const std::string& name, const std::string& value);
    // Re-reads settings.json from the configuration folder and, where an
    // older version left one, from the data folder (called when the data
    // folder is known). The configuration folder's values win.
    static void LoadFiles(const std::string& configDirectory, const std::string& dataDirectory);
    // Re-reads settings.json from this one folder.
    static void LoadFile(const std::string& directory);
    // A settings file holds a handful of short texts.
    static constexpr size_t kMaximumFileBytes = 1u << 20;
    static void ClearForTesting();
};

}  // namespace orvo
