#pragma once
// Fetches the advert play settings (the remote value "advertisement") and
// publishes them into the game manager's AdvertisementData, where the advert
// gate reads them.
//
// Threads: InitRemote, and with it the first GetDate, runs on the worker
// thread of the cloud services' start; FetchComplete and the step after
// fetch-and-activate run on the main thread. Every publish builds a whole
// RemoteConfigJson and swaps it in with one atomic store.
#include <chrono>
#include <string>

#include "core/Single.h"
#include "platform/Task.h"

class RemoteConfigJson;

class RemoteConfigManager : public Brantel::Single<RemoteConfigManager> {
public:
    static constexpr const char* kAdvertisementKey = "advertisement";
    // The play settings of three placements take a few hundred bytes; a
    // longer value is logged by its start only.
    static constexpr size_t kLoggedValueBytes = 1024;
    // The value of "advertisement" until a fetched one is activated.
    static const char* const DefaultAdvertisementJson;

    void InitRemote();
    void GetDate();
    orvo::Task<void> FetchDataAsync();
    void FetchComplete(const orvo::Task<void>& fetchTask);

    // {"remoteConfigDatas":<value>}, nothing added.
    static std::string WrapRemoteValue(const std::string& value);
    // Reads a wrapped value; throws orvo::ContentError naming what is wrong
    // when it is not an object holding just an array of entries.
    static RemoteConfigJson ReadWrapped(const std::string& wrapped);
    // Local date and time, "2024-05-01 14:03:07".
    static std::string DateTimeText(std::chrono::system_clock::time_point time);

private:
    friend class Brantel::Single<RemoteConfigManager>;
    RemoteConfigManager() = default;
};
