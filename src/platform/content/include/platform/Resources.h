#pragma once
// The resource root (content/): a resource path names a file below it,
// "Prefabs/Panl/Panl3" → content/Prefabs/Panl/Panl3.json.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/RecordReader.h"
#include "platform/Template.h"

namespace orvo {

class GameObject;
class Transform;

class Resources {
public:
    // Main thread only. The root defaults to $ORVO_CONTENT or ./content.
    static void SetRoot(const std::string& directory);
    static const std::string& Root();
    // Further roots searched after the main one (test fixtures, mods).
    static void AddSearchRoot(const std::string& directory);

    // Absolute file path of a resource with the given extension, or empty
    // when there is no such file. Paths that leave the root are refused.
    static std::string FilePath(const std::string& resourcePath, const std::string& extension = ".json");
    static bool Exists(const std::string& resourcePath, const std::string& extension = ".json");

    // Parsed JSON of a resource (cached); nullptr when the file is missing.
    // A file that is not valid JSON throws ContentError.
    static std::shared_ptr<const nlohmann::json> LoadJson(const std::string& resourcePath);

    // The object template at a resource path (cached); nullptr when missing.
    static const Template* Load(const std::string& resourcePath);

    // Instantiates a template; nullptr (and nothing logged) when missing.
    static GameObject* Instantiate(const std::string& resourcePath, Transform* parent = nullptr);

    // A record filled by its ReadRecord(const RecordReader&); false when the
    // file is missing. Content faults throw ContentError.
    template <class T>
    static bool LoadRecord(const std::string& resourcePath, T& record) {
        auto json = LoadJson(resourcePath);
        if (!json) return false;
        record.ReadRecord(RecordReader(*json, FilePath(resourcePath)));
        return true;
    }

    // A content object parsed once per file and shared (animation clips,
    // controllers): `parse(reader, resourcePath)` builds it; nullptr when
    // the file is missing. Content faults throw ContentError.
    template <class T>
    static std::shared_ptr<const T> LoadShared(const std::string& resourcePath,
                                               T (*parse)(const RecordReader&, const std::string&)) {
        static std::map<std::string, std::shared_ptr<const T>> cache;
        std::string file = FilePath(resourcePath);
        if (file.empty()) return nullptr;
        if (auto it = cache.find(file); it != cache.end()) return it->second;
        auto json = LoadJson(resourcePath);
        if (!json) return nullptr;
        auto parsed = std::make_shared<const T>(parse(RecordReader(*json, file), resourcePath));
        cache[file] = parsed;
        return parsed;
    }

    // Resource paths of the files with that extension directly in a folder,
    // sorted by file name (byte order).
    static std::vector<std::string> LoadAll(const std::string& folder, const std::string& extension = ".json");

    // Text of a resource (for example a tab-separated table), or nullopt.
    static std::optional<std::string> LoadText(const std::string& resourcePath, const std::string& extension = ".txt");

    static void ClearCache();
};

}  // namespace orvo
