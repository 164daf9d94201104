#include "platform/HeadlessBackend.h"

#include <httplib.h>

#include <cstdlib>
#include <ctime>
#include <exception>

#include "platform/HostWindow.h"
#include "platform/SoundDevice.h"

namespace orvo {

std::unique_ptr<HostWindow> HeadlessBackend::OpenWindow(const HostWindowSettings& settings, std::string& error) {
    error = std::string("a window is ") + kNotAvailable;
    return nullptr;
}

std::unique_ptr<SoundDevice> HeadlessBackend::OpenSoundDevice(SoundMode mode, int loopbackRate, std::string& failure) {
    if (mode != SoundMode::Silent) failure = std::string("a sound device is ") + kNotAvailable;
    return nullptr;
}

bool HeadlessBackend::OpenURL(const std::string& url, std::string& error) {
    error = std::string("a browser is ") + kNotAvailable;
    return false;
}

std::string HeadlessBackend::DefaultDataPath() const {
    // XDG asks that a relative XDG_DATA_HOME be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/orvo-football";
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return std::string(home) + "/.local/share/orvo-football";
    return "orvo-football";
}

HttpResponse HeadlessBackend::Get(const HttpRequest& request) {
    HttpResponse response;
    try {
        httplib::Client client(request.origin);
        const auto seconds = static_cast<time_t>(request.timeoutSeconds);
        client.set_connection_timeout(seconds);
        client.set_read_timeout(seconds);
        client.set_write_timeout(seconds);
        client.set_follow_location(false);
#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
        client.enable_server_certificate_verification(true);
#endif
        if (request.basicAuth) client.set_basic_auth(request.user, request.password);

        bool tooLarge = false;
        httplib::Headers headers(request.headers.begin(), request.headers.end());
        httplib::Result result = client.Get(request.target, headers, [&](const char* data, size_t length) {
            if (response.body.size() + length > request.maximumBodyBytes) {
                tooLarge = true;
                return false;
            }
            response.body.append(data, length);
            return true;
        });
        if (tooLarge) {
            response.error = "the answer is larger than " + std::to_string(request.maximumBodyBytes) + " bytes";
            response.body.clear();
            return response;
        }
        if (!result) {
            response.error = "no answer (" + httplib::to_string(result.error()) + ")";
            return response;
        }
        response.status = result->status;
        for (const auto& [name, value] : result->headers) response.headers.emplace(name, value);
    } catch (const std::exception& e) {
        response = HttpResponse();
        response.error = std::string("the request failed: ") + e.what();
    }
    return response;
}

std::thread HeadlessBackend::StartThread(std::function<void()> work) { return std::thread(std::move(work)); }

void HeadlessBackend::RunFrames(const std::function<bool()>& frame) {
    while (frame()) {
    }
}

}  // namespace orvo
