/*
 * Provides the platform's window, sound, haptics, locale, HTTP, background work, storage and frame
 * loop inside a browser page, through small JavaScript functions and emscripten timers. RunFrames
 * installs one global Loop; OneFrame then advances it per animation frame, and OnVisibility pauses
 * and resumes it. Work given to StartThread waits in a queue that zero-delay timeouts or
 * RunQueuedWork empty from the front. GetAsync parks its callback under an id until
 * orvo_web_fetch_done collects it. Storage write-backs are requested after a short delay, on
 * hiding or leaving the page, and when the run ends.
 */
#include "platform/WebBackend.h"

#include <cstdlib>
#include <map>
#include <string>
#include <exception>
#include <utility>

#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/DesktopWindow.h"
#include "platform/Log.h"
#include "platform/OpenALSoundDevice.h"

namespace orvo {

namespace {

// --- page glue (web/pre.js and index.html hold the other half) --------------

EM_JS(int, orvo_web_can_vibrate, (), {
    return (typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function') ? 1 : 0;
});

// A vibration the browser refuses (no gesture yet, a setting) is no error.
EM_JS(void, orvo_web_vibrate, (int milliseconds), {
    try { navigator.vibrate(milliseconds); } catch (e) {}
});

// 1 means only that window.open did not throw: with noopener it returns null even when a tab
// opens, so its result tells nothing.
EM_JS(int, orvo_web_open_tab, (const char* url), {
    // noopener: the new page gets no handle on this one.
    try { window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer'); return 1; } catch (e) { return 0; }
});

// The browser's first preferred language tag ("zh-TW"), or null.
EM_JS(char*, orvo_web_language, (), {
    var tag = (navigator.languages && navigator.languages[0]) || navigator.language || "";
    if (!tag) return 0;
    var size = lengthBytesUTF8(tag) + 1;
    var at = _malloc(size);
    stringToUTF8(tag, at, size);
    return at;
});

// Without the page's hook this does nothing, so callers need not check for it.
EM_JS(void, orvo_web_sync_storage, (), {
    if (Module['orvoSyncStorage']) Module['orvoSyncStorage']();
});

EM_JS(int, orvo_web_storage_loaded, (), {
    return Module['orvoStorageLoaded'] ? 1 : 0;
});

// A test that sends touches through the browser holds the game at a frame
// (Module.orvoFrameGate) until they are all in, as a script would; -1: none.
EM_JS(double, orvo_web_frame_gate, (), {
    var gate = Module['orvoFrameGate'];
    return typeof gate === 'number' ? gate : -1;
});

// The page hides its loading screen at the first frame and counts frames
// for its figures.
EM_JS(void, orvo_web_frame_done, (int count), {
    Module['orvoFrames'] = count;
    if (count === 1 && Module['onFirstFrame']) Module['onFirstFrame']();
});

// Starts a fetch; its end calls orvo_web_fetch_done(id, status, body,
// error, retryAfter) with strings the callee frees.
EM_JS(void, orvo_web_fetch, (int id, const char* url, const char* headerLines, double timeoutMs, double maxBytes), {
    var headers = {};
    UTF8ToString(headerLines).split(String.fromCharCode(10)).forEach(function(line) {
        // Splits at the first colon, so a value may contain more of them. The empty piece after
        // the last newline has no colon (-1) and is skipped.
        var at = line.indexOf(':');
        if (at > 0) headers[line.slice(0, at)] = line.slice(at + 1);
    });
    var address = UTF8ToString(url);
    var give = function(status, body, error, retryAfter) {
        // Copies a string to the C++ heap, with one byte more for the closing zero.
        // orvo_web_fetch_done owns the copy and frees it through Taken.
        var put = function(text) {
            var size = lengthBytesUTF8(text) + 1;
            var at = _malloc(size);
            stringToUTF8(text, at, size);
            return at;
        };
        _orvo_web_fetch_done(id, status, put(body), put(error), put(retryAfter));
    };
    var abort = typeof AbortController !== 'undefined' ? new AbortController() : null;
    var timer = setTimeout(function() { if (abort) abort.abort(); }, timeoutMs);
    fetch(address, { method: 'GET', headers: headers, redirect: 'manual', credentials: 'omit', cache: 'no-store',
                     signal: abort ? abort.signal : undefined })
        .then(function(response) {
            // redirect: 'manual' yields this opaque answer instead of following; throwing hands it
            // to the catch below, which reports status 0.
            if (response.type === 'opaqueredirect') throw new Error('a redirect, which is not followed');
            return response.arrayBuffer().then(function(bytes) {
                // Stopped only once the body is in, so the timeout covers the download as well as
                // the headers.
                clearTimeout(timer);
                // Measured on the complete body: the limit bounds what is passed on to C++, not
                // what is downloaded. Status 0 marks a failure without a usable answer.
                if (bytes.byteLength > maxBytes) {
                    give(0, "", 'the answer is larger than ' + maxBytes + ' bytes', "");
                    return;
                }
                // The body is decoded as UTF-8 text, with malformed bytes replaced, so binary data
                // would not survive. get() gives null for a header that is absent or not exposed
                // to the page, hence the empty string.
                give(response.status, new TextDecoder('utf-8').decode(bytes), "", response.headers.get('Retry-After') || "");
            });
        })
        .catch(function(e) {
            clearTimeout(timer);
            var why = (e && e.name === 'AbortError') ? 'no answer within ' + (timeoutMs / 1000) + ' s'
                    : 'the fetch failed (' + (e && e.message ? e.message : e) +
                      '; offline, or the server does not allow the origin of this page)';
            give(0, "", why, "");
        });
});

EM_JS(void, orvo_web_sync_on_pagehide, (), {
    // pagehide also comes where visibilitychange does not (a closed tab on
    // some browsers, the back-forward cache).
    window.addEventListener('pagehide', function() {
        if (Module['orvoSyncStorage']) Module['orvoSyncStorage']();
    });
});

}  // namespace

// Reaches the backend's state from the plain C callbacks.
struct WebBackendAccess {
    static bool RunOne(WebBackend& backend) {
        // Empty is normal here: RunQueuedWork may have run the item before its own timeout fired.
        if (backend.queued_.empty()) return false;
        // Moved out and popped before it runs, because the work may queue more or wait through
        // RunQueuedWork, which changes the same queue.
        std::function<void()> work = std::move(backend.queued_.front());
        backend.queued_.pop_front();
        work();  // WorkerThreads' wrapper catches and logs what it throws
        return true;
    }
    static void RunOver(WebBackend& backend) {
        if (backend.runOver_) backend.runOver_();
    }
};

namespace {
struct Loop {
    std::function<bool()> frame;
    WebBackend* backend = nullptr;
    bool paused = false;
    bool over = false;
    long frames = 0;
};

// Null until RunFrames. OneFrame and OnVisibility use it unchecked, so it must be set before
// either is registered.
Loop* g_loop = nullptr;
bool g_syncScheduled = false;

void OneFrame() {
    Loop& loop = *g_loop;
    if (loop.over || loop.paused) return;
    const double gate = orvo_web_frame_gate();
    // With a gate of 3, frames 0, 1 and 2 run and the fourth waits until the page raises or
    // removes the gate. Held calls do not count as frames.
    if (gate >= 0 && static_cast<double>(loop.frames) >= gate) return;
    const bool goOn = loop.frame();
    orvo_web_frame_done(static_cast<int>(++loop.frames));
    if (goOn) return;
    // Set first, so that a later visibility event leaves the finished loop alone. The sync is
    // requested before the run-over callback is told.
    loop.over = true;
    emscripten_cancel_main_loop();
    WebBackend::SyncStorageNow();
    WebBackendAccess::RunOver(*loop.backend);
}

// `resumed` points at the backend's resumed_ flag. It is set before the loop restarts, so the
// first frame after a pause can already see it.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* resumed) {
    Loop& loop = *g_loop;
    if (loop.over) return EM_FALSE;
    if (e->hidden) {
        if (!loop.paused) {
            loop.paused = true;
            emscripten_pause_main_loop();
            Log::Info("Page hidden: frames paused");
        }
        // Outside the pause check: a page reported hidden again still gets its data written back.
        WebBackend::SyncStorageNow();
    } else if (loop.paused) {
        loop.paused = false;
        *static_cast<bool*>(resumed) = true;
        emscripten_resume_main_loop();
        Log::Info("Page shown: frames resumed");
    }
    return EM_FALSE;
}

void SyncWhenDue(void*) {
    // Cleared before the sync, so that a write reported from here on schedules another one.
    g_syncScheduled = false;
    WebBackend::SyncStorageNow();
}

}  // namespace

namespace {
// The timeout carries a bare pointer, so the backend must outlive its pending timeouts.
void RunQueued(void* backend) { WebBackendAccess::RunOne(*static_cast<WebBackend*>(backend)); }
}  // namespace

WebBackend::~WebBackend() = default;

// The variable is set before the window opens; the final 0 keeps a value that is already there.
std::unique_ptr<HostWindow> WebBackend::OpenWindow(const HostWindowSettings& settings, std::string& error) {
    // WebGL 2 is OpenGL ES 3.0: ask for it first.
    setenv("ORVO_GLES", "1", 0);
    return DesktopWindow::Open(settings, error);
}

// The page is the display, and new tabs open beside it.
bool WebBackend::displayUp() const { return true; }

std::unique_ptr<SoundDevice> WebBackend::OpenSoundDevice(SoundMode mode, int loopbackRate, std::string& failure) {
    // The page resumes Web Audio on the first tap; until then the mix waits.
    return OpenALSoundDevice::Open(mode, loopbackRate, failure);
}

bool WebBackend::PrepareHaptics(std::string& why) {
    haptics_ = orvo_web_can_vibrate() != 0;
    if (!haptics_) why = "this browser has no navigator.vibrate";
    return haptics_;
}

// A vibration of length 0 stops one still running.
void WebBackend::ReleaseHaptics() {
    if (haptics_) orvo_web_vibrate(0);
    haptics_ = false;
}

// The browser takes only a length: a pulse of any strength vibrates.
void WebBackend::Rumble(float strength, unsigned milliseconds) {
    if (haptics_ && strength > 0) orvo_web_vibrate(static_cast<int>(milliseconds));
}

bool WebBackend::PreferredLocale(std::string& language, std::string& country) {
    char* tag = orvo_web_language();
    const std::string text = tag ? tag : "";
    // The script allocated the tag with _malloc; freeing null, when there was none, does nothing.
    std::free(tag);
    if (text.empty()) return false;
    // "zh-TW", "pt-BR", "en": the language, then the region if one follows.
    const size_t dash = text.find_first_of("-_");
    language = text.substr(0, dash);
    country.clear();
    if (dash != std::string::npos) {
        const size_t end = text.find_first_of("-_", dash + 1);
        // For "zh-Hant-TW" dash is 2 and end is 7, so part is "Hant"; four letters with more
        // behind them move part on to "TW". "zh-Hant" has nothing behind the script and leaves the
        // country empty.
        std::string part = text.substr(dash + 1, end == std::string::npos ? std::string::npos : end - dash - 1);
        // A script subtag ("zh-Hant-TW") comes before the region.
        if (part.size() == 4 && end != std::string::npos) {
            const size_t after = text.find_first_of("-_", end + 1);
            part = text.substr(end + 1, after == std::string::npos ? std::string::npos : after - end - 1);
        }
        // Two letters as in "TW", or three digits as in "es-419"; other lengths are no region.
        if (part.size() == 2 || part.size() == 3) country = part;
    }
    return !language.empty();
}

bool WebBackend::OpenURL(const std::string& url, std::string& error) {
    if (orvo_web_open_tab(url.c_str())) return true;
    error = "the browser refused to open a tab";
    return false;
}

// The path is ignored because a sync covers the whole folder. Calls made while one is pending join
// it without pushing it back, so steady writing cannot postpone it.
void WebBackend::MakeDurable(const std::string&) {
    if (g_syncScheduled) return;
    g_syncScheduled = true;
    emscripten_async_call(SyncWhenDue, nullptr, kSyncDelayMilliseconds);
}

bool WebBackend::storageLoaded() { return orvo_web_storage_loaded() != 0; }

void WebBackend::SyncStorageNow() { orvo_web_sync_storage(); }

namespace {
// Holds each callback from GetAsync until its answer arrives.
std::map<int, std::function<void(const HttpResponse&)>>& Fetches() {
    static std::map<int, std::function<void(const HttpResponse&)>> fetches;
    return fetches;
}

// "user:password" in base64, for a Basic authorisation header.
std::string Base64(const std::string& text) {
    static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < text.size(); i += 3) {
        // Three bytes make 24 bits, cut into four 6-bit digits: "a:b" is 0x613A62, giving 24, 19,
        // 41, 34, or "YTpi". The unsigned casts keep bytes above 127 from sign-extending over
        // their neighbours.
        unsigned v = (static_cast<unsigned char>(text[i]) << 16) | (static_cast<unsigned char>(text[i + 1]) << 8) |
                     static_cast<unsigned char>(text[i + 2]);
        out += {kDigits[(v >> 18) & 63], kDigits[(v >> 12) & 63], kDigits[(v >> 6) & 63], kDigits[v & 63]};
    }
    // One byte left gives two digits and "==" ("a" becomes "YQ=="); two give three digits and "="
    // ("a:" becomes "YTo=").
    if (i + 1 == text.size()) {
        unsigned v = static_cast<unsigned char>(text[i]) << 16;
        out += {kDigits[(v >> 18) & 63], kDigits[(v >> 12) & 63], '=', '='};
    } else if (i + 2 == text.size()) {
        unsigned v = (static_cast<unsigned char>(text[i]) << 16) | (static_cast<unsigned char>(text[i + 1]) << 8);
        out += {kDigits[(v >> 18) & 63], kDigits[(v >> 12) & 63], kDigits[(v >> 6) & 63], '='};
    }
    return out;
}

std::string Taken(char* text) {
    std::string out = text ? text : "";
    std::free(text);
    return out;
}
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void orvo_web_fetch_done(int id, int status, char* body, char* error,
                                                          char* retryAfter) {
    // The strings are taken before the id is looked up, so they are freed even when nobody waits
    // for the answer.
    HttpResponse response;
    response.status = status;
    response.body = Taken(body);
    response.error = Taken(error);
    const std::string retry = Taken(retryAfter);
    if (!retry.empty()) response.headers.emplace("Retry-After", retry);
    auto it = Fetches().find(id);
    if (it == Fetches().end()) return;
    // Moved out and erased before the call, since `done` may start another GetAsync and change the
    // map.
    std::function<void(const HttpResponse&)> done = std::move(it->second);
    Fetches().erase(it);
    done(response);
}

void WebBackend::GetAsync(const HttpRequest& request, std::function<void(const HttpResponse&)> done) {
    static int nextId = 1;
    const int id = nextId++;
    std::string headerLines;
    for (const auto& [name, value] : request.headers) headerLines += name + ":" + value + "\n";
    if (request.basicAuth) headerLines += "Authorization:Basic " + Base64(request.user + ":" + request.password) + "\n";
    Fetches()[id] = std::move(done);
    const std::string url = request.origin + request.target;
    // The script copies the strings before this call returns, so the locals behind these pointers
    // may go. The answer comes later, never from inside GetAsync.
    orvo_web_fetch(id, url.c_str(), headerLines.c_str(), request.timeoutSeconds * 1000.0,
                   static_cast<double>(request.maximumBodyBytes));
}

HttpResponse WebBackend::Get(const HttpRequest& request) {
    HttpResponse response;
    response.error = "a waiting GET to " + request.origin + " is not possible in a browser (no threads)";
    return response;
}

// The returned thread is empty and not joinable, so a caller must check joinable() before join().
// A timeout runs whatever is at the front, not necessarily the work it was set for.
std::thread WebBackend::StartThread(std::function<void()> work) {
    queued_.push_back(std::move(work));
    emscripten_async_call(RunQueued, this, 0);
    return std::thread();
}

bool WebBackend::RunQueuedWork() {
    // True means one item ran, perhaps not the awaited one; the caller checks again and repeats.
    if (WebBackendAccess::RunOne(*this)) return true;
    Log::Error("A task was waited for that no queued work can finish; going on without its result");
    return false;
}

// Everything is registered before the last call, because emscripten leaves it by unwinding and
// nothing after it would run.
void WebBackend::RunFrames(const std::function<bool()>& frame) {
    g_loop = new Loop();  // lives as long as the page
    g_loop->frame = frame;
    g_loop->backend = this;
    emscripten_set_visibilitychange_callback(&resumed_, EM_FALSE, OnVisibility);
    orvo_web_sync_on_pagehide();
    // 0: the browser's animation frames. true: this call does not return.
    emscripten_set_main_loop(OneFrame, 0, 1);
}

// Reads and clears the flag, so several resumes between two calls count as one.
bool WebBackend::TakeFramesResumed() { return std::exchange(resumed_, false); }

}  // namespace orvo
