/*
 * Detects changes in the data folder by comparing file sizes and modification times with the
 * previous look, and asks the page's script to write the folder back when they differ.
 */
#include "platform/web/WebStorage.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include <emscripten.h>

namespace orvo {

namespace {
// The page's start-up script (web/pre.js) owns the sync: it coalesces
// requests while one is running and logs a failed one.
EM_JS(void, orvo_web_sync_storage, (), {
    if (Module['orvoSyncStorage']) Module['orvoSyncStorage']();
});

EM_JS(int, orvo_web_storage_loaded, (), {
    return Module['orvoStorageLoaded'] ? 1 : 0;
});
}  // namespace

void WebStorage::SyncNow() { orvo_web_sync_storage(); }

bool WebStorage::loaded() { return orvo_web_storage_loaded() != 0; }

void WebStorage::Poll(double now) {
    // Called every frame, but the folder is walked at most once per delay: after a look at 10.0 s
    // the next is at 10.25 s.
    if (now < nextLook_) return;
    nextLook_ = now + kSyncDelaySeconds;
    namespace fs = std::filesystem;
    std::map<std::string, std::pair<long long, long long>> current;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(kDataFolder, ec), end; !ec && it != end; it.increment(ec)) {
        struct stat st {};
        if (::stat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        const long long mtime = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
        current[it->path().string()] = {static_cast<long long>(st.st_size), mtime};
    }
    // Added and removed files count too. The first look compares with an empty map, so existing
    // files cause one sync.
    const bool changed = current != seen_;
    seen_ = std::move(current);
    if (changed) SyncNow();
}

}  // namespace orvo
