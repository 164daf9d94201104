/*
 * Compares the engine's pointer with that of the frame before and writes a script line when it
 * went down, moved or came up. OnFrameBegin samples the engine and hands over to Record, which
 * keeps the last state and leaves the text to WriteLine. A pointer held still writes nothing.
 */
#include "platform/TouchRecorder.h"

#include <cerrno>
#include <charconv>
#include <cstring>

#include "platform/Engine.h"

namespace orvo {

TouchRecorder::~TouchRecorder() { Close(); }

bool TouchRecorder::Open(const std::string& path) {
    // A second Open must not leak the earlier file.
    Close();
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        error_ = path + ": cannot write the touch recording (" + std::strerror(errno) + ")";
        return false;
    }
    std::fputs("# touches recorded by orvo; replay with --script\n", file_);
    std::fflush(file_);
    // A pointer already held at this moment is then recorded as "down" first, as the script format
    // demands.
    wasDown_ = false;
    return true;
}

void TouchRecorder::Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

void TouchRecorder::OnFrameBegin() {
    Engine* engine = Engine::Current();
    if (!engine) return;
    const InputState& input = engine->input();
    // The same subtraction as in TouchScript::OnFrameBegin, so recorded and replayed frames line
    // up.
    Record(engine->clock().frameCount - 1, input.pointerDown(), input.pointerPosition());
}

void TouchRecorder::Record(long frame, bool down, const Vector2& position) {
    frame_ = frame;
    if (down && !wasDown_) WriteLine(frame, "down", position);
    else if (down && (position.x != last_.x || position.y != last_.y)) WriteLine(frame, "move", position);
    else if (!down && wasDown_) WriteLine(frame, "up", position);
    wasDown_ = down;
    last_ = position;
}

void TouchRecorder::WriteLine(long frame, const char* verb, const Vector2& p) {
    if (!file_) return;
    // Shortest text that reads back as the same float, so a replay is exact.
    char x[32], y[32];
    *std::to_chars(x, x + sizeof x - 1, p.x).ptr = '\0';
    *std::to_chars(y, y + sizeof y - 1, p.y).ptr = '\0';
    std::fprintf(file_, "%ld %s %s %s\n", frame, verb, x, y);
    // Flushed per line, so the touches so far reach the file even if the process ends without
    // Close.
    std::fflush(file_);
}

}  // namespace orvo
