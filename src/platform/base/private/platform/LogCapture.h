#pragma once
// Test helper: while alive, records every line logged (any thread, any
// configured level), in order, in addition to the normal outputs.
//
//   LogCapture capture;
//   DoSomething();
//   EXPECT_THAT(capture.texts(), Contains(HasSubstr("Settings store")));
//
// (a gmock matcher on texts() prints every line when it fails).
//
// One per test is the intended use; captures that overlap in time each see
// every line logged while they are alive.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Log.h"

namespace orvo {

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
};

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> lines() const;
    std::vector<std::string> texts() const;
    // The texts of the lines at `level`.
    std::vector<std::string> texts(LogLevel level) const;
    // Contains and Count match `text` anywhere inside a line.
    bool Contains(std::string_view text) const;
    int Count(std::string_view text) const;
    // Lines at `level` that contain `text`.
    int Count(LogLevel level, std::string_view text) const;
    void Clear();

private:
    struct Buffer;
    std::shared_ptr<Buffer> buffer_;
    int listenerId_ = 0;
};

}  // namespace orvo
