// The desktop's transport for the remote configuration: cpp-httplib on the
// calling worker thread (the web build fetches through the browser instead).
#include "platform/RemoteConfigHttp.h"

#include <httplib.h>

namespace orvo {

namespace {
RemoteConfigAnswer Failed(std::string reason) {
    RemoteConfigAnswer answer;
    answer.outcome = RemoteConfigAnswer::Outcome::Failed;
    answer.reason = std::move(reason);
    return answer;
}
}  // namespace

// Makes one blocking GET and turns each ending into an answer. Anything derived from
// std::exception becomes a Failed answer as well, so it does not escape into the worker thread.
RemoteConfigAnswer RemoteConfigHttp::Fetch(const RemoteConfigEndpoint& endpoint, std::chrono::seconds timeout) {
    try {
        httplib::Client client(endpoint.origin());
        const auto seconds = static_cast<time_t>(timeout.count());
        // The limit applies to connecting, reading and writing separately, so the whole call can
        // last longer than timeout.
        client.set_connection_timeout(seconds);
        client.set_read_timeout(seconds);
        client.set_write_timeout(seconds);
        // A redirect is not followed and ends below as a failure such as "HTTP 302".
        client.set_follow_location(false);
#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
        client.enable_server_certificate_verification(true);
#endif
        if (endpoint.hasCredentials()) client.set_basic_auth(endpoint.user(), endpoint.password());

        std::string body;
        bool tooLarge = false;
        const httplib::Headers headers{{"Accept", "application/json"}};
        httplib::Result result = client.Get(endpoint.target(), headers, [&](const char* data, size_t length) {
            // Tested before appending, so body never grows past the limit; an answer of exactly
            // that size is accepted. Returning false makes httplib cancel the transfer.
            if (body.size() + length > kMaximumAnswerBytes) {
                tooLarge = true;
                return false;
            }
            body.append(data, length);
            return true;
        });
        // Must come before the test of result, because the cancelled transfer also counts as an
        // error and would be reported as no answer.
        if (tooLarge) return Failed("the answer is larger than " + std::to_string(kMaximumAnswerBytes) + " bytes");
        if (!result) return Failed("no answer (" + httplib::to_string(result.error()) + ")");
        if (result->status == 429) {
            RemoteConfigAnswer answer;
            answer.outcome = RemoteConfigAnswer::Outcome::Throttled;
            // Retry-After may hold seconds or a date, and a date needs the current time to become
            // a delay.
            answer.retryAfter = RetryAfter(result->get_header_value("Retry-After"), std::chrono::system_clock::now());
            answer.reason = "HTTP 429";
            return answer;
        }
        if (result->status != 200) return Failed("HTTP " + std::to_string(result->status));
        return ReadValues(body);
    } catch (const std::exception& e) {
        return Failed(std::string("the request failed: ") + e.what());
    }
}

}  // namespace orvo
