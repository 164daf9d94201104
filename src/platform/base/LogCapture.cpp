/*
 * Collects the lines logged between a LogCapture's construction and destruction so that they can
 * be read and counted. A log listener appends to a buffer, and the readers lock the same buffer
 * and return copies or counts.
 */
#include "platform/LogCapture.h"

#include <mutex>

namespace orvo {

struct LogCapture::Buffer {
    mutable std::mutex mutex;
    std::vector<LogLine> lines;
};

LogCapture::LogCapture() : buffer_(std::make_shared<Buffer>()) {
    // Lines may arrive from any thread; the buffer has its own lock.
    std::shared_ptr<Buffer> buffer = buffer_;
    // The lambda holds the buffer itself rather than `this`, so the buffer lives as long as either
    // side needs it. The text is copied because the view ends with the call.
    listenerId_ = Log::AddListener([buffer](LogLevel level, std::string_view text) {
        std::lock_guard<std::mutex> lock(buffer->mutex);
        buffer->lines.push_back(LogLine{level, std::string(text)});
    });
}

// Removal takes the lock the listener runs under, so it waits for a callback in progress and none
// follows.
LogCapture::~LogCapture() { Log::RemoveListener(listenerId_); }

std::vector<LogLine> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(buffer_->mutex);
    return buffer_->lines;
}

std::vector<std::string> LogCapture::texts() const {
    std::lock_guard<std::mutex> lock(buffer_->mutex);
    std::vector<std::string> result;
    result.reserve(buffer_->lines.size());
    for (const LogLine& line : buffer_->lines) result.push_back(line.text);
    return result;
}

std::vector<std::string> LogCapture::texts(LogLevel level) const {
    std::lock_guard<std::mutex> lock(buffer_->mutex);
    std::vector<std::string> result;
    for (const LogLine& line : buffer_->lines) {
        if (line.level == level) result.push_back(line.text);
    }
    return result;
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

int LogCapture::Count(std::string_view text) const {
    std::lock_guard<std::mutex> lock(buffer_->mutex);
    int count = 0;
    // Counts lines, not occurrences: "ab ab" adds one for "ab".
    for (const LogLine& line : buffer_->lines) {
        if (line.text.find(text) != std::string::npos) ++count;
    }
    return count;
}

int LogCapture::Count(LogLevel level, std::string_view text) const {
    std::lock_guard<std::mutex> lock(buffer_->mutex);
    int count = 0;
    for (const LogLine& line : buffer_->lines) {
        if (line.level == level && line.text.find(text) != std::string::npos) ++count;
    }
    return count;
}

void LogCapture::Clear() {
    std::lock_guard<std::mutex> lock(buffer_->mutex);
    buffer_->lines.clear();
}

}  // namespace orvo
