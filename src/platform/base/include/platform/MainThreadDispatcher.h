#pragma once
// Work posted from other threads, run on the main thread once per frame.
#include <functional>
#include <mutex>
#include <vector>

namespace orvo {

class MainThreadDispatcher {
public:
    // Thread-safe.
    void Post(std::function<void()> work);
    // Main thread only: runs everything posted so far, in posting order.
    // Work posted while draining waits for the next drain.
    void Drain();
    bool empty() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace orvo
