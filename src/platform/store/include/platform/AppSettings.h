#pragma once
// Installation settings that are not player state: the mediation SDK key,
// service endpoints, stand-in behaviour. Looked up, in order, from
//   1. values set by the launcher (command-line options),
//   2. the environment variable ORVO_<NAME> (upper case),
//   3. the file settings.json in the data folder (an object of strings).
// Secrets read here are never logged by this class.
#include <map>
#include <string>

namespace orvo {

class AppSettings {
public:
    static std::string Get(const std::string& name, const std::string& fallback = "");
    static bool Has(const std::string& name);
    static void Set(const std::string& name, const std::string& value);
    // Re-reads settings.json from this folder (called when the data folder is known).
    static void LoadFile(const std::string& dataDirectory);
    static void ClearForTesting();
};

}  // namespace orvo
