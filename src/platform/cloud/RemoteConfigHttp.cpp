/*
 * Sends one GET for the configuration and turns whatever comes back into a RemoteConfigAnswer:
 * values, a throttle with its wait, or a failure with a reason. The waiting and the callback form
 * build the same request and judge the response with the same function, so they differ only in how
 * the answer is delivered. Nothing is kept between requests; remembering a throttle or the fetched
 * values is left to the caller.
 */
#include "platform/RemoteConfigHttp.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <iomanip>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/Backend.h"
#include "platform/RecordReader.h"

namespace orvo {

namespace {

RemoteConfigAnswer Failed(std::string reason) {
    RemoteConfigAnswer answer;
    answer.outcome = RemoteConfigAnswer::Outcome::Failed;
    answer.reason = std::move(reason);
    return answer;
}

// Keys come from the server; a message quotes only the start of one.
std::string Quoted(const std::string& key) {
    // Counted in bytes: a key of 70 bytes is shown as its first 64 and "...", while one of exactly
    // 64 is shown whole.
    constexpr size_t kLongest = 64;
    return "\"" + (key.size() > kLongest ? key.substr(0, kLongest) + "..." : key) + "\"";
}

bool AllDigits(const std::string& text) {
    // Empty text must not pass, as std::stol would throw on it. The unsigned char keeps bytes
    // above 127 from reaching isdigit as negative numbers, which is undefined.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    // Blank text has no first character to keep, and substr would throw on npos.
    if (first == std::string::npos) return "";
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::chrono::seconds RemoteConfigHttp::RetryAfter(const std::string& header, std::chrono::system_clock::time_point now) {
    const std::string value = Trimmed(header);
    if (AllDigits(value)) {
        // Compared as text length first: "99999999999999999999" must not overflow.
        if (value.size() > 9) return kLongestThrottle;
        // Nine digits fit even a 32-bit long. "120" gives 120 seconds; "100000" is cut to the
        // 86400 of kLongestThrottle.
        return std::min(std::chrono::seconds(std::stol(value)), kLongestThrottle);
    }
    std::tm tm{};
    std::istringstream in(value);
    // Day and month names are read through the stream's locale, so a global locale in another
    // language would reject "Mon" or "Jan".
    in.imbue(std::locale::classic());
    in >> std::get_time(&tm, "%a, %d %b %Y %H:%M:%S GMT");
    // An empty header ends here too, since it is neither digits nor a date.
    if (in.fail()) return kDefaultThrottle;
    // In whole seconds: the clock's own nanoseconds overflow past the year
    // 2262, and a server may send any year up to 9999.
    const std::chrono::seconds until(timegm(&tm));
    // timegm reads the date as UTC, whatever the local time zone. With now at 10:00:00 UTC, a date
    // of 10:00:30 gives 30 seconds; one of 09:59:00 gives -60, which the clamp raises to 0.
    const auto wait = until - std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch());
    return std::clamp(wait, std::chrono::seconds(0), kLongestThrottle);
}

RemoteConfigAnswer RemoteConfigHttp::ReadValues(const std::string& body) {
    // The parser would stop at a NUL byte and take the text before it.
    if (body.find('\0') != std::string::npos) return Failed("the answer is not JSON (it holds a NUL byte)");
    // The false turns exceptions off: bad text yields a discarded value, tested next.
    const nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
    if (json.is_discarded()) return Failed("the answer is not JSON");
    if (!json.is_object()) return Failed("the answer is " + RecordReader::Describe(json) + ", not a JSON object");
    RemoteConfigAnswer answer;
    answer.outcome = RemoteConfigAnswer::Outcome::Values;
    for (const auto& [key, value] : json.items()) {
        // One value that is not a text refuses the whole answer, including the values already
        // read, so a caller gets a complete set or none. An empty object is a valid answer without
        // values.
        if (!value.is_string())
            return Failed("the value of " + Quoted(key) + " is " + RecordReader::Describe(value) + ", not a text");
        answer.values[key] = value.get<std::string>();
    }
    return answer;
}

namespace {
HttpRequest RequestFor(const RemoteConfigEndpoint& endpoint, std::chrono::seconds timeout, StopToken stop) {
    HttpRequest request;
    request.origin = endpoint.origin();
    request.target = endpoint.target();
    request.headers = {{"Accept", "application/json"}};
    if (endpoint.hasCredentials()) {
        request.basicAuth = true;
        request.user = endpoint.user();
        request.password = endpoint.password();
    }
    request.timeoutSeconds = static_cast<double>(timeout.count());
    // Connecting may never take longer than the whole request: a timeout of 10 seconds leaves 3
    // for it, a timeout of 2 leaves 2.
    request.connectSeconds = static_cast<double>(std::min(timeout, RemoteConfigHttp::kLongestConnect).count());
    request.stop = std::move(stop);
    request.maximumBodyBytes = RemoteConfigHttp::kMaximumAnswerBytes;
    return request;
}

RemoteConfigAnswer AnswerFrom(const HttpResponse& response) {
    // A reported error is decided before the status or body is looked at.
    if (!response.error.empty()) return Failed(response.error);
    if (response.status == 429) {
        RemoteConfigAnswer answer;
        answer.outcome = RemoteConfigAnswer::Outcome::Throttled;
        answer.retryAfter =
            RemoteConfigHttp::RetryAfter(response.header("Retry-After"), std::chrono::system_clock::now());
        answer.reason = "HTTP 429";
        return answer;
    }
    // Other success codes fail as well: a 204 becomes "HTTP 204".
    if (response.status != 200) return Failed("HTTP " + std::to_string(response.status));
    return RemoteConfigHttp::ReadValues(response.body);
}
}  // namespace

RemoteConfigAnswer RemoteConfigHttp::Fetch(const RemoteConfigEndpoint& endpoint, std::chrono::seconds timeout,
                                           StopToken stop) {
    return AnswerFrom(Backend::Current().Get(RequestFor(endpoint, timeout, std::move(stop))));
}

void RemoteConfigHttp::FetchAsync(const RemoteConfigEndpoint& endpoint, std::chrono::seconds timeout,
                                  StopToken stop, std::function<void(const RemoteConfigAnswer&)> done) {
    // The callback takes over `done`, because it may run after this call has returned.
    Backend::Current().GetAsync(RequestFor(endpoint, timeout, std::move(stop)),
                                [done = std::move(done)](const HttpResponse& response) { done(AnswerFrom(response)); });
}

}  // namespace orvo
