#pragma once
// The engine's log: info, warning and error lines, UTF-8 kept as given.
//
// Before Configure() runs, lines go to stderr at info level, so that even the
// earliest start-up messages are seen. All functions are thread-safe.
//
//   Log::Info("Level {} started with {} coins", level, coins);
//
// The format string is checked when compiling (fmt's syntax); outside text is
// always an argument, never part of the format, so a brace in it is printed
// as it is. A text that is already built goes in whole: Log::Info(text).
#include <functional>
#include <string>
#include <string_view>
#include <utility>

// fmt, not spdlog: the game formats its lines with it, the log's outputs stay
// inside the engine.
#include <fmt/format.h>

namespace orvo {

// Severity of a line. Off is only a threshold: nothing is logged at Off.
enum class LogLevel { Info = 0, Warning = 1, Error = 2, Off = 3 };

struct LogOptions {
    bool console = true;          // write to stderr
    std::string filePath;         // also write to this file, started afresh; its folder must exist. Empty: no file
    LogLevel level = LogLevel::Info;  // lines below this level are not written
};

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    // At LogLevel::Off nothing is logged.
    static void Write(LogLevel level, std::string_view text);

    template <typename... Args>
    static void Info(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Warning(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Write(LogLevel level, fmt::format_string<Args...> format, Args&&... args) {
        if (level == LogLevel::Off) return;
        Write(level, fmt::format(format, std::forward<Args>(args)...));
    }

    // Replaces the outputs. If the file cannot be opened, an error is logged to
    // the console (when enabled) and the other outputs still work; returns false.
    static bool Configure(const LogOptions& options);
    // Back to the start-up default: stderr at info.
    static void ResetToDefault();

    // "info", "warning", "error", "off" (any letter case). Leaves `level`
    // untouched and returns false for anything else.
    static bool ParseLevel(std::string_view text, LogLevel& level);
    static const char* LevelName(LogLevel level);

    // Outside text (a stored value, a remote value, a line of a file given
    // by option) for a log line: in double quotes, and when longer than
    // kQuotedBytes only its start (cut at a UTF-8 boundary) and its length.
    static std::string Quote(std::string_view text);
    static constexpr size_t kQuotedBytes = 80;
    // The same without quotes, cut past `bytes`: "start... (N bytes)".
    static std::string Excerpt(std::string_view text, size_t bytes = kQuotedBytes);
    // A line longer than this is cut and its length noted, whatever it
    // holds: a log never grows by more than this per line.
    static constexpr size_t kLongestLine = 4096;

private:
    friend class LogCapture;
    // Listeners see every line, whatever the configured level: tests check
    // what the game logs, not what the current options let through. They run
    // under the log's lock and must not log themselves.
    using Listener = std::function<void(LogLevel, std::string_view)>;
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
};

}  // namespace orvo
