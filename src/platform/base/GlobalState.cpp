#include "platform/GlobalState.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace orvo {

namespace {
struct Entry {
    std::string name;
    GlobalState::ResetFunction reset;
};

// Function statics: registrations run during static initialisation, in any
// order of translation units.
std::mutex& Lock() {
    static std::mutex lock;
    return lock;
}

std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}
}  // namespace

void GlobalState::Register(const char* name, ResetFunction reset) {
    std::lock_guard<std::mutex> guard(Lock());
    std::vector<Entry>& entries = Entries();
    bool known = std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.name == name; });
    if (!known) entries.push_back({name, reset});
}

void GlobalState::ResetAll() {
    std::vector<Entry> entries;
    {
        std::lock_guard<std::mutex> guard(Lock());
        entries = Entries();
    }
    // Outside the lock: a reset may create state that registers itself.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) it->reset();
}

std::vector<std::string> GlobalState::Names() {
    std::lock_guard<std::mutex> guard(Lock());
    std::vector<std::string> names;
    for (const Entry& e : Entries()) names.push_back(e.name);
    return names;
}

}  // namespace orvo
