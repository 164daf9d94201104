#pragma once
// The player's data folder in a browser: an IndexedDB-backed folder
// (emscripten's IDBFS), filled from IndexedDB before the game starts (the
// page's start-up script does that) and written back when it changes.
//
// A committed write is durable within about a second: Poll() runs every
// frame, notices a changed file by its size and time and asks for a sync;
// the page also syncs when it is hidden or left, so a closed tab or a
// killed browser loses at most the last second of play.
#include <map>
#include <string>

namespace orvo {

class WebStorage {
public:
    // The folder the start-up script mounts (and filled before main ran).
    static constexpr const char* kDataFolder = "/data";
    // Longest time between a change and the start of its sync.
    static constexpr double kSyncDelaySeconds = 0.25;

    // Once per frame; `nowSeconds` is real time.
    void Poll(double nowSeconds);
    // Writes the folder back now (page hidden, page left, run over).
    static void SyncNow();
    // The folder was filled from IndexedDB before start (false: the
    // browser's storage failed and the folder lives in memory only).
    static bool loaded();

private:
    // path -> size and modification time at the last look
    std::map<std::string, std::pair<long long, long long>> seen_;
    double nextLook_ = 0;
};

}  // namespace orvo
