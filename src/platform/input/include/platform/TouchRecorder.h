#pragma once
// Writes the touches of a session in the TouchScript format (down, move and
// up lines; a move only when the position changed), so that a windowed
// session can be replayed headless. Frames count like TouchScript's.
#include <cstdio>
#include <string>

#include "platform/EngineSystem.h"
#include "platform/Vector2.h"

namespace orvo {

class TouchRecorder : public EngineSystem {
public:
    TouchRecorder() = default;
    ~TouchRecorder() override;

    // Opens (truncates) the file; false with error() when it cannot.
    bool Open(const std::string& path);
    void Close();
    bool isOpen() const { return file_ != nullptr; }
    const std::string& error() const { return error_; }

    // Runs after every input source has set the pointer for the frame.
    void OnFrameBegin() override;
    int order() const override { return 1000; }

    // The pointer of one frame, as the sources left it (public for tests
    // and for sources that feed the recorder directly).
    void Record(long frame, bool down, const Vector2& position);
    long frame() const { return frame_; }

private:
    void WriteLine(long frame, const char* verb, const Vector2& p);

    std::FILE* file_ = nullptr;
    std::string error_;
    long frame_ = 0;
    bool wasDown_ = false;
    Vector2 last_;
};

}  // namespace orvo
