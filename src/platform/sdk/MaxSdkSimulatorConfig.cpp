/*
 * Parses a JSON file into simulator timings and per-unit settings, and finds a unit's settings by
 * a linear search in which the first matching entry wins.
 */
#include "platform/MaxSdkSimulatorConfig.h"

#include <fstream>
#include <sstream>

#include "platform/ContentError.h"

namespace orvo {

// The returned reference points into this object, so reading a record again invalidates it.
const MaxSdkUnitConfig& MaxSdkSimulatorConfig::For(const std::string& id) const {
    for (const MaxSdkUnitConfig& unit : units)
        if (unit.id == id) return unit;
    return defaults;
}

void MaxSdkSimulatorConfig::ReadRecord(const RecordReader& r) {
    r.Read("init_seconds", init_seconds);
    // Written as a negated range so that NaN, for which both comparisons are false, is rejected
    // too.
    if (!(init_seconds >= 0.0f && init_seconds < 86400.0f)) r.Child("init_seconds").Fail("expected seconds from 0 to 86400");
    // Must come before the units, because each entry starts as a copy of these defaults.
    if (r.Has("default")) {
        r.Child("default").ReadValue(defaults);
        defaults.id.clear();
    }
    // Cleared before the early return, so a record without "units" keeps no entries from an
    // earlier read.
    units.clear();
    if (!r.Has("units")) return;
    RecordReader list = r.Child("units");
    if (!list.json().is_array()) list.Fail("expected an array of unit settings, got " + RecordReader::Describe(list.json()));
    for (size_t i = 0; i < list.size(); ++i) {
        MaxSdkUnitConfig unit = defaults;
        unit.id.clear();
        list.At(i).ReadValue(unit);
        if (unit.id.empty()) list.At(i).Fail("a unit entry needs a non-empty \"id\"");
        units.push_back(unit);
    }
}

MaxSdkSimulatorConfig MaxSdkSimulatorConfig::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError(path, "", "cannot read the file");
    std::ostringstream text;
    text << in.rdbuf();
    nlohmann::json json = RecordReader::ParseText(text.str(), path);
    MaxSdkSimulatorConfig config;
    RecordReader(json, path).ReadValue(config);
    return config;
}

}  // namespace orvo
