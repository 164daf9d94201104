/*
 * Turns the remote advert value into settings and publishes them, first from what is at hand and
 * again after a successful fetch. InitRemote sets the defaults, runs GetDate and starts the fetch;
 * FetchComplete then activates the fetched value and runs GetDate a second time. GetDate wraps the
 * text in an object, since RemoteConfigJson reads a named member, and ReadWrapped checks it. A
 * value that fails the checks leaves the settings already published in place.
 */
#include "services/RemoteConfigManager.h"

#include <ctime>
#include <map>
#include <memory>

#include "core/OrvoGameManager.h"
#include "platform/ContentError.h"
#include "platform/FirebaseRemoteConfig.h"
#include "platform/Log.h"
#include "platform/RecordReader.h"
#include "services/RemoteConfigJson.h"

using namespace orvo;

// The layout carries no meaning; it reads well in the log.
const char* const RemoteConfigManager::DefaultAdvertisementJson = R"([
    {
        "Category": "banner",
        "gailv_android": 1,
        "gailv_ios": 1
    },
    {
        "Category": "interstitial",
        "gailv_android": 0.7,
        "gailv_ios": 0.7
    },
    {
        "Category": "reward",
        "gailv_android": 1,
        "gailv_ios": 1
    }
])";

namespace {
// Must equal the name that RemoteConfigJson::ReadRecord reads; wrapping and checking both use it.
constexpr const char* kWrappedMember = "remoteConfigDatas";
}  // namespace

std::string RemoteConfigManager::WrapRemoteValue(const std::string& value) {
    // The value is pasted in as raw text, without escaping or parsing, so it can break out of the
    // wrapper. ReadWrapped has to check for that.
    return std::string("{\"") + kWrappedMember + "\":" + value + "}";
}

namespace {
// Members of the outermost object, duplicates included (the parsed object
// keeps only the last of a name).
int TopLevelMembers(const std::string& text) {
    int members = 0;
    auto count = [&members](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        // Depth 1 is the wrapper itself; an entry's "Category" lies at depth 3 and is not counted.
        // A wrapped `[]` gives 1, a wrapped `[], "x": 1` gives 2.
        if (event == nlohmann::json::parse_event_t::key && depth == 1) ++members;
        return true;
    };
    // Parsed only for the callback's count. The last argument turns exceptions off, so malformed
    // text does not throw here.
    [[maybe_unused]] const nlohmann::json parsed = nlohmann::json::parse(text, count, false);
    return members;
}
}  // namespace

RemoteConfigJson RemoteConfigManager::ReadWrapped(const std::string& wrapped) {
    const std::string source = std::string("remote value \"") + kAdvertisementKey + "\"";
    const nlohmann::json json = RecordReader::ParseText(wrapped, source);
    // A value such as `[], "remoteConfigDatas": [...]` parses inside the
    // wrapper, but it is not one JSON value and must not pass for one.
    if (!json.is_object() || !json.contains(kWrappedMember) || TopLevelMembers(wrapped) != 1)
        throw ContentError(source, "", "the value is not a single JSON value");
    // Values such as `null` or `5` are single JSON values and pass the test above, so the type is
    // checked separately. An empty array is accepted and gives settings without entries.
    if (!json[kWrappedMember].is_array())
        throw ContentError(source, "", "expected an array of entries, got " + RecordReader::Describe(json[kWrappedMember]));
    RemoteConfigJson settings;
    RecordReader(json, source).ReadValue(settings);
    return settings;
}

std::string RemoteConfigManager::DateTimeText(std::chrono::system_clock::time_point time) {
    const std::time_t t = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    // localtime_r fills the caller's own struct instead of a shared static one, so calls from
    // different threads do not disturb each other. The text takes 19 characters and a terminator,
    // well within the 32.
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

void RemoteConfigManager::InitRemote() {
    std::map<std::string, std::string> defaults;
    Log::Info("执行前");
    defaults[kAdvertisementKey] = DefaultAdvertisementJson;
    Task<void> setDefaults = FirebaseRemoteConfig::DefaultInstance().SetDefaultsAsync(std::move(defaults));
    Log::Info("执行");
    // Runs on the worker thread, so waiting here holds up no frame.
    setDefaults.Wait();
    // Comes after the defaults are set, so that GetString has something to return, and before the
    // fetch, so that settings are published without waiting for the network.
    GetDate();
    FetchDataAsync();
}

void RemoteConfigManager::GetDate() {
    const std::string value = FirebaseRemoteConfig::DefaultInstance().GetString(kAdvertisementKey);
    const std::string wrapped = WrapRemoteValue(value);
    // The value comes from the server: the log takes its start only.
    Log::Info("收到数据 advertisement: {}", Log::Excerpt(wrapped, kLoggedValueBytes));
    try {
        // ReadWrapped throws before the setter is reached, so a bad value never replaces good
        // settings, not even in part.
        auto settings = std::make_shared<const RemoteConfigJson>(ReadWrapped(wrapped));
        OrvoGameManager::Instance()->AdvertisementData.SetCurrendRemoteComfigJson(std::move(settings));
    } catch (const std::exception& e) {
        // Runs on the worker thread at start-up: nothing may escape.
        Log::Error("Advert play settings not changed: {}", e.what());
    }
}

Task<void> RemoteConfigManager::FetchDataAsync() {
    Log::Info("Fetching data...");
    // Zero seconds means no cached value counts as fresh enough, so the server is asked at each
    // call.
    Task<void> fetch = FirebaseRemoteConfig::DefaultInstance().FetchAsync(std::chrono::seconds(0));
    return fetch.ContinueWithOnMainThread([this](const Task<void>& fetchTask) { FetchComplete(fetchTask); });
}

void RemoteConfigManager::FetchComplete(const Task<void>& fetchTask) {
    // These lines only log how the task ended; what happens next is decided by lastFetchStatus
    // below.
    if (fetchTask.IsCanceled()) Log::Info("Fetch canceled.");
    else if (fetchTask.IsFaulted()) Log::Info("Fetch encountered an error.");
    else if (fetchTask.IsCompleted()) Log::Info("Fetch completed successfully!");

    FirebaseRemoteConfig& remoteConfig = FirebaseRemoteConfig::DefaultInstance();
    const ConfigInfo info = remoteConfig.Info();
    // Only Success leads to another GetDate. Pending and Failure return with the settings from
    // InitRemote still in force.
    switch (info.lastFetchStatus) {
        case LastFetchStatus::Pending:
            Log::Info("Latest Fetch call still pending.");
            return;
        case LastFetchStatus::Failure:
            if (info.lastFetchFailureReason == FetchFailureReason::Throttled)
                Log::Info("Fetch throttled until {}", DateTimeText(info.throttledEndTime));
            else if (info.lastFetchFailureReason == FetchFailureReason::Error)
                Log::Info("Fetch failed for unknown reason");
            return;
        case LastFetchStatus::Success:
            // info is captured by value because this function has returned by the time the
            // continuation runs. GetDate runs whatever the bool result says; if nothing new was
            // activated, it publishes the same value again.
            remoteConfig.FetchAndActivateAsync().ContinueWithOnMainThread([this, info](const Task<bool>&) {
                Log::Info("Remote data loaded and ready (last fetch time {}).", DateTimeText(info.fetchTime));
                GetDate();
            });
            return;
    }
}
