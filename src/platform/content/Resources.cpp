/*
 * Turns resource paths into files below a main root and further roots, and keeps the parsed JSON
 * and the templates built from it in one shared state. Load goes through LoadJson, LoadText and
 * FilePath in turn, so later requests for a path reuse the first result. Changing the roots clears
 * both caches, since the same path may then name another file.
 */
#include "platform/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/ContentError.h"

namespace fs = std::filesystem;

namespace orvo {

namespace {
struct State {
    std::string root;
    std::vector<std::string> extraRoots;
    std::map<std::string, std::shared_ptr<const nlohmann::json>> json;
    std::map<std::string, std::unique_ptr<Template>> templates;
};

// Built on first use, so ORVO_CONTENT is read once and later changes to it have no effect. An
// unset or empty variable gives "content".
State& S() {
    static State s = [] {
        State st;
        const char* env = std::getenv("ORVO_CONTENT");
        st.root = env && *env ? env : "content";
        return st;
    }();
    return s;
}

// Checks the text alone: "a/../b" is refused although it would stay inside the root, while "a..b"
// passes because only a whole ".." part counts.
bool SafeRelative(const std::string& p) {
    if (p.empty() || p[0] == '/' || p.find('\\') != std::string::npos) return false;
    fs::path path(p);
    for (auto& part : path)
        if (part == "..") return false;
    return true;
}
}  // namespace

// Drops the extra roots as well, so AddSearchRoot has to come after this call.
void Resources::SetRoot(const std::string& directory) {
    S().root = directory;
    S().extraRoots.clear();
    ClearCache();
}

void Resources::AddSearchRoot(const std::string& directory) {
    S().extraRoots.push_back(directory);
    ClearCache();
}

const std::string& Resources::Root() { return S().root; }

// The first root with a regular file wins: the main one, then the extra ones in the order added.
// With the error_code overload a failed lookup counts as no file instead of throwing.
std::string Resources::FilePath(const std::string& resourcePath, const std::string& extension) {
    if (!SafeRelative(resourcePath)) return {};
    std::error_code ec;
    fs::path p = fs::path(S().root) / (resourcePath + extension);
    if (fs::is_regular_file(p, ec)) return p.string();
    for (const auto& root : S().extraRoots) {
        p = fs::path(root) / (resourcePath + extension);
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

bool Resources::Exists(const std::string& resourcePath, const std::string& extension) {
    return !FilePath(resourcePath, extension).empty();
}

std::optional<std::string> Resources::LoadText(const std::string& resourcePath, const std::string& extension) {
    std::string file = FilePath(resourcePath, extension);
    if (file.empty()) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::shared_ptr<const nlohmann::json> Resources::LoadJson(const std::string& resourcePath) {
    auto& cache = S().json;
    if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
    auto text = LoadText(resourcePath, ".json");
    // A missing file is not cached, so the next call looks for it again.
    if (!text) return nullptr;
    auto parsed = std::make_shared<const nlohmann::json>(RecordReader::ParseText(*text, FilePath(resourcePath)));
    cache[resourcePath] = parsed;
    return parsed;
}

const Template* Resources::Load(const std::string& resourcePath) {
    auto& cache = S().templates;
    if (auto it = cache.find(resourcePath); it != cache.end()) return it->second.get();
    auto json = LoadJson(resourcePath);
    if (!json) return nullptr;
    auto t = std::make_unique<Template>(resourcePath, FilePath(resourcePath), json);
    const Template* raw = t.get();
    // The map holds a pointer to the template, so the returned address survives later insertions
    // but dangles after ClearCache, SetRoot or AddSearchRoot.
    cache[resourcePath] = std::move(t);
    return raw;
}

GameObject* Resources::Instantiate(const std::string& resourcePath, Transform* parent) {
    const Template* t = Load(resourcePath);
    return t ? t->Instantiate(parent) : nullptr;
}

std::vector<std::string> Resources::LoadAll(const std::string& folder, const std::string& extension) {
    std::vector<std::string> names;
    if (!SafeRelative(folder)) return names;
    std::vector<std::string> roots{S().root};
    roots.insert(roots.end(), S().extraRoots.begin(), S().extraRoots.end());
    for (const auto& root : roots) {
        fs::path dir = fs::path(root) / folder;
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) continue;
        for (auto& entry : fs::directory_iterator(dir, ec)) {
            if (!entry.is_regular_file()) continue;
            auto p = entry.path();
            if (p.extension() != extension) continue;
            names.push_back(p.stem().string());
        }
    }
    // Sorting puts equal names from different roots side by side, as unique needs: b, a, b becomes
    // a, b, b and then a, b.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::vector<std::string> out;
    for (auto& n : names) out.push_back(folder + "/" + n);
    return out;
}

void Resources::ClearCache() {
    S().templates.clear();
    S().json.clear();
}

}  // namespace orvo
