#pragma once
// The engine's log: info, warning and error lines, UTF-8 kept as given.
//
// Before Configure() runs, lines go to stderr at info level, so that even the
// earliest start-up messages are seen. All functions are thread-safe.
#include <functional>
#include <string>
#include <string_view>

namespace orvo {

// Severity of a line. Off is only a threshold: nothing is logged at Off.
enum class LogLevel { Info = 0, Warning = 1, Error = 2, Off = 3 };

struct LogOptions {
    bool console = true;          // write to stderr
    std::string filePath;         // also write to this file (appended); empty: no file
    LogLevel level = LogLevel::Info;  // lines below this level are not written
};

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    // At LogLevel::Off nothing is logged.
    static void Write(LogLevel level, std::string_view text);

    // Replaces the outputs. If the file cannot be opened, an error is logged to
    // the console (when enabled) and the other outputs still work; returns false.
    static bool Configure(const LogOptions& options);
    // Back to the start-up default: stderr at info.
    static void ResetToDefault();

    // "info", "warning", "error", "off" (any letter case). Leaves `level`
    // untouched and returns false for anything else.
    static bool ParseLevel(std::string_view text, LogLevel& level);
    static const char* LevelName(LogLevel level);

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
