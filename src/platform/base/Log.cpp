/*
 * Sends log lines through one spdlog logger to a console, an optional file and registered
 * listeners. Write cuts overlong text and passes it to the logger, whose dist sink fans it out;
 * console and file filter by their own level, while listeners get every line. Configure replaces
 * the set of sinks but keeps the listener sink, so listeners survive it. The state is built on
 * first use.
 */
#include "platform/Log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace orvo {
namespace {

using LogListener = std::function<void(LogLevel, std::string_view)>;

constexpr const char* kConsolePattern = "[%H:%M:%S.%e] [%^%l%$] %v";
constexpr const char* kFilePattern = "[%Y-%m-%d %H:%M:%S.%e] [%l] %v";

spdlog::level::level_enum ToSpdlog(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warning: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
        case LogLevel::Off: return spdlog::level::off;
    }
    return spdlog::level::off;
}

// Everything below warn, trace and debug included, becomes Info; critical joins Error.
LogLevel FromSpdlog(spdlog::level::level_enum level) {
    if (level >= spdlog::level::err) return LogLevel::Error;
    if (level == spdlog::level::warn) return LogLevel::Warning;
    return LogLevel::Info;
}

// Hands the raw text of every line to the registered listeners (LogCapture).
class ListenerSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    int Add(LogListener listener) {
        // mutex_ comes from base_sink and is also held while sink_it_ runs, so a listener must not
        // add or remove listeners or log from its callback.
        std::lock_guard<std::mutex> lock(mutex_);
        int id = ++lastId_;
        listeners_.emplace_back(id, std::move(listener));
        return id;
    }

    void Remove(int id) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
    }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // The payload is the text before any pattern is applied. The view is valid only during the
        // call, so a listener that keeps it must copy.
        std::string_view text(msg.payload.data(), msg.payload.size());
        for (auto& entry : listeners_) entry.second(FromSpdlog(msg.level), text);
    }
    void flush_() override {}

private:
    int lastId_ = 0;
    std::vector<std::pair<int, LogListener>> listeners_;
};

// The logger never changes; Configure swaps the sinks inside the dist sink,
// which has its own lock, so logging threads never see a half-built logger.
struct LogState {
    std::shared_ptr<ListenerSink> listeners = std::make_shared<ListenerSink>();
    // Declared before `logger`, whose initialiser uses it; members are built in this order.
    std::shared_ptr<spdlog::sinks::dist_sink_mt> outputs =
        std::make_shared<spdlog::sinks::dist_sink_mt>();
    std::shared_ptr<spdlog::logger> logger = std::make_shared<spdlog::logger>("orvo", outputs);
    std::mutex configureMutex;

    LogState() {
        // Filtering is per sink so that listeners see every line.
        logger->set_level(spdlog::level::trace);
        // Flushing on every line keeps the file complete up to the last line logged if the program
        // dies.
        logger->flush_on(spdlog::level::trace);
        outputs->set_sinks({listeners, MakeConsole(LogLevel::Info)});
    }

    static std::shared_ptr<spdlog::sinks::sink> MakeConsole(LogLevel level) {
        auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        sink->set_pattern(kConsolePattern);
        sink->set_level(ToSpdlog(level));
        return sink;
    }
};

// The longest start of `text` of at most `bytes` bytes that does not cut a
// UTF-8 sequence in two.
std::string_view Prefix(std::string_view text, size_t bytes) {
    if (text.size() <= bytes) return text;
    // text[end] exists because the text is longer than `bytes`. Stepping back over continuation
    // bytes finds the start of a character: with bytes = 2, "aé" (61 C3 A9) steps from A9 to C3
    // and keeps "a".
    size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

LogState& State() {
    // Never destroyed: lines logged from static destructors at exit must still work.
    static LogState* state = new LogState();
    return *state;
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    if (level == LogLevel::Off) return;
    if (text.size() > kLongestLine) {
        // The note comes on top of kLongestLine and gives the full original size.
        const std::string cut = std::string(Prefix(text, kLongestLine)) + "... (a line of " +
                                std::to_string(text.size()) + " bytes, cut)";
        State().logger->log(ToSpdlog(level), spdlog::string_view_t(cut.data(), cut.size()));
        return;
    }
    // This overload takes the text as it is, so braces in it are not read as format fields.
    State().logger->log(ToSpdlog(level), spdlog::string_view_t(text.data(), text.size()));
}

std::string Log::Excerpt(std::string_view text, size_t bytes) {
    if (text.size() <= bytes) return std::string(text);
    // Excerpt("abcdef", 3) gives abc... (6 bytes).
    return std::string(Prefix(text, bytes)) + "... (" + std::to_string(text.size()) + " bytes)";
}

std::string Log::Quote(std::string_view text) {
    if (text.size() <= kQuotedBytes) return "\"" + std::string(text) + "\"";
    return "\"" + std::string(Prefix(text, kQuotedBytes)) + "...\" (" + std::to_string(text.size()) + " bytes)";
}

// Returns false when the file could not be opened; console and listeners are set up all the same.
// The mutex keeps two configurations from interleaving.
bool Log::Configure(const LogOptions& options) {
    LogState& state = State();
    std::lock_guard<std::mutex> lock(state.configureMutex);
    std::vector<std::shared_ptr<spdlog::sinks::sink>> sinks{state.listeners};
    if (options.console) sinks.push_back(LogState::MakeConsole(options.level));
    bool fileOk = true;
    std::string fileError;
    const std::filesystem::path folder = std::filesystem::path(options.filePath).parent_path();
    std::error_code ec;
    // A bare file name has no folder and skips this check. The error_code overload does not throw,
    // and a failed query counts as no folder.
    if (!options.filePath.empty() && !folder.empty() && !std::filesystem::is_directory(folder, ec)) {
        // The sink would make the folders; a mistyped folder must not pass.
        fileOk = false;
        fileError = "the folder " + folder.string() + " does not exist";
    } else if (!options.filePath.empty()) {
        try {
            // One run, one log: a file left from an earlier run starts afresh.
            auto file = std::make_shared<spdlog::sinks::basic_file_sink_mt>(options.filePath, true);
            file->set_pattern(kFilePattern);
            file->set_level(ToSpdlog(options.level));
            sinks.push_back(file);
        } catch (const std::exception& e) {
            fileOk = false;
            fileError = e.what();
        }
    }
    state.outputs->set_sinks(std::move(sinks));
    // Logged after set_sinks so that the message goes to the new outputs. Write does not take
    // configureMutex, so logging while holding it does not block.
    if (!fileOk) Error("Cannot open log file {}: {}", options.filePath, fileError);
    return fileOk;
}

void Log::ResetToDefault() { Configure(LogOptions{}); }

// Ignores case but wants the full name: "WARNING" matches, "warn" does not. `level` is untouched
// on failure.
bool Log::ParseLevel(std::string_view text, LogLevel& level) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (LogLevel candidate : {LogLevel::Info, LogLevel::Warning, LogLevel::Error, LogLevel::Off}) {
        if (lower == LevelName(candidate)) {
            level = candidate;
            return true;
        }
    }
    return false;
}

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Off: return "off";
    }
    return "off";
}

int Log::AddListener(Listener listener) { return State().listeners->Add(std::move(listener)); }

void Log::RemoveListener(int id) { State().listeners->Remove(id); }

}  // namespace orvo
