/*
 * Queues work from any thread and runs it where Drain is called.
 */
#include "platform/MainThreadDispatcher.h"

#include <exception>
#include <string>

#include "platform/Log.h"

namespace orvo {

void MainThreadDispatcher::Post(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(work));
}

void MainThreadDispatcher::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Swapping lets the lock go before the work runs, so a task may Post; what it posts waits
        // for the next Drain.
        batch.swap(queue_);
    }
    for (auto& work : batch) {
        try {
            work();
        } catch (const std::exception& e) {
            Log::Error("Main-thread task failed: {}", e.what());
        }
    }
}

bool MainThreadDispatcher::empty() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.empty();
}

}  // namespace orvo
