/*
 * Backend for runs without a window, sound device or browser: requests for those yield nothing,
 * while HTTP, threads and the frame loop do real work. In Get, a second thread watches the
 * deadline and the stop token and cuts the connection, while the calling thread collects the body.
 * The two share finished and cutOff under one mutex, and the watch is joined before the outcome is
 * judged.
 */
#include "platform/HeadlessBackend.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <mutex>

#include "platform/HostWindow.h"
#include "platform/SoundDevice.h"

namespace orvo {

std::unique_ptr<HostWindow> HeadlessBackend::OpenWindow(const HostWindowSettings& settings, std::string& error) {
    error = std::string("a window is ") + kNotAvailable;
    return nullptr;
}

std::unique_ptr<SoundDevice> HeadlessBackend::OpenSoundDevice(SoundMode mode, int loopbackRate, std::string& failure) {
    // Silent mode wants no device, so null then comes back with failure left untouched.
    if (mode != SoundMode::Silent) failure = std::string("a sound device is ") + kNotAvailable;
    return nullptr;
}

bool HeadlessBackend::OpenURL(const std::string& url, std::string& error) {
    error = std::string("a browser is ") + kNotAvailable;
    return false;
}

// Picks an absolute XDG_DATA_HOME, then a non-empty HOME, and otherwise a path relative to the
// working directory.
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
        // Socket timeouts are whole seconds of at least one: 0.4 becomes 1 and 2.9 becomes 2. The
        // deadline below keeps the exact value.
        const auto seconds = static_cast<time_t>(std::max(1.0, request.timeoutSeconds));
        client.set_connection_timeout(static_cast<time_t>(std::max(1.0, std::min(request.timeoutSeconds, request.connectSeconds))));
        client.set_read_timeout(seconds);
        client.set_write_timeout(seconds);
        client.set_follow_location(false);
#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
        client.enable_server_certificate_verification(true);
#endif
        if (request.basicAuth) client.set_basic_auth(request.user, request.password);

        // httplib's timeouts are per read; this watch ends the request at its
        // deadline or at a stop, whatever the server does.
        std::mutex mutex;
        std::condition_variable wake;
        bool finished = false;
        bool cutOff = false;
        const auto deadline = std::chrono::steady_clock::now() +
                              std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                  std::chrono::duration<double>(request.timeoutSeconds));
        const StopToken stop = request.stop;
        std::thread watch([&] {
            std::unique_lock<std::mutex> lock(mutex);
            while (!finished) {
                const auto now = std::chrono::steady_clock::now();
                if (stop.stop_requested() || now >= deadline) {
                    cutOff = true;
                    break;
                }
                // A stop has no wake-up of its own: look again soon.
                wake.wait_until(lock, std::min(deadline, now + std::chrono::milliseconds(20)));
            }
            if (!cutOff) return;
            // The client is stopped outside the lock so that endWatch can take the mutex
            // meanwhile.
            lock.unlock();
            client.stop();
        });
        auto endWatch = [&] {
            // Called directly and again by the guard below; after the first join the thread is no
            // longer joinable, so the second call does nothing.
            if (!watch.joinable()) return;
            {
                std::lock_guard<std::mutex> lock(mutex);
                finished = true;
            }
            wake.notify_all();
            watch.join();
        };
        // If the request throws, this still joins the watch; destroying a joinable std::thread
        // would end the program.
        struct EndWatchOnExit {
            decltype(endWatch)& end;
            ~EndWatchOnExit() { end(); }
        } endOnExit{endWatch};

        bool tooLarge = false;
        httplib::Headers headers(request.headers.begin(), request.headers.end());
        httplib::Result result = client.Get(request.target, headers, [&](const char* data, size_t length) {
            // Checked before appending, so the body never exceeds the limit: with 100 allowed and
            // 90 held, 10 more bytes fit and 11 abort the transfer.
            if (response.body.size() + length > request.maximumBodyBytes) {
                tooLarge = true;
                return false;
            }
            response.body.append(data, length);
            return true;
        });
        endWatch();
        // After the join cutOff can be read without the lock. A result that completed despite a
        // late cut is kept.
        if (!result && cutOff) {
            response.body.clear();
            if (stop.stop_requested()) response.error = "cancelled: the game is closing";
            else response.error = "no complete answer within " + std::to_string(static_cast<long>(request.timeoutSeconds)) + " s";
            return response;
        }
        // Tested before the general failure, because refusing data also makes httplib report an
        // error.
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
        // Discards whatever status, headers or body had been gathered before the throw.
        response = HttpResponse();
        response.error = std::string("the request failed: ") + e.what();
    }
    return response;
}

std::thread HeadlessBackend::StartThread(std::function<void()> work) { return std::thread(std::move(work)); }

// Runs frames back to back, with no wait of its own, until frame returns false.
void HeadlessBackend::RunFrames(const std::function<bool()>& frame) {
    while (frame()) {
    }
}

}  // namespace orvo
