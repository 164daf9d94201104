#pragma once
// The activated remote-configuration values kept in the data folder, so that
// a later run starts with them: a JSON file {"activated": {key: text}}.
// Replaced whole on every save (written aside, then renamed over), so a
// crash mid-write leaves the previous file. Not thread-safe by itself; its
// owner serialises the calls.
#include <map>
#include <string>

namespace orvo {

class RemoteConfigFile {
public:
    explicit RemoteConfigFile(std::string path) : path_(std::move(path)) {}

    // The stored values; none when there is no file. A damaged file is moved
    // aside (with an error in the log naming both files) and gives none.
    std::map<std::string, std::string> Load() const;
    // False when the file could not be written (the reason is logged).
    bool Save(const std::map<std::string, std::string>& values) const;

    const std::string& path() const { return path_; }

private:
    void MoveAside(const std::string& why) const;
    std::string path_;
};

}  // namespace orvo
