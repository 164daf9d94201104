#pragma once
// The stand-in mediation SDK's behaviour, from a JSON file:
//
//   { "init_seconds": 0.25,
//     "default": { ...unit settings... },
//     "units": [ { "id": "orvo-android-max-rewarded", "fill": false }, ... ] }
//
// A unit entry starts from "default" and changes what it names; a unit that
// is not listed behaves as "default". Without a file every unit fills after
// 0.5 s and is watched to the end in 3 s (MaxSdkUnitConfig's defaults).
#include <string>
#include <vector>

#include "platform/MaxSdkUnitConfig.h"
#include "platform/RecordReader.h"

namespace orvo {

class MaxSdkSimulatorConfig {
public:
    float init_seconds = 0.25f;
    MaxSdkUnitConfig defaults;
    std::vector<MaxSdkUnitConfig> units;

    // The behaviour of a unit: its entry, else the default.
    const MaxSdkUnitConfig& For(const std::string& adUnitIdentifier) const;

    void ReadRecord(const RecordReader& r);

    // Reads a config file; throws ContentError naming the file and the
    // faulty value.
    static MaxSdkSimulatorConfig LoadFile(const std::string& path);
};

}  // namespace orvo
