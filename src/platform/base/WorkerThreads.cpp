#include "platform/WorkerThreads.h"

#include <exception>
#include <string>

#include "platform/Backend.h"
#include "platform/Log.h"
#include "platform/MainThreadDispatcher.h"

namespace orvo {

namespace {
thread_local bool t_isWorker = false;
}  // namespace

WorkerThreads::WorkerThreads(MainThreadDispatcher* dispatcher) : dispatcher_(dispatcher) {}

WorkerThreads::~WorkerThreads() { Close(); }

bool WorkerThreads::Run(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (closed_) return false;
    threads_.push_back(Backend::Current().StartThread([work = std::move(work)] {
        // A host without threads runs this on the main thread: the flag
        // holds only while the work runs.
        const bool outer = t_isWorker;
        t_isWorker = true;
        try {
            work();
        } catch (const std::exception& e) {
            Log::Error("Worker task failed: {}", e.what());
        } catch (...) {
            Log::Error("Worker task failed with an unknown exception");
        }
        t_isWorker = outer;
    }));
    return true;
}

bool WorkerThreads::PostToMainThread(std::function<void()> work) {
    // Under the lock, so that Close() cannot let the dispatcher go between
    // the check and the post.
    std::lock_guard<std::mutex> lock(mutex_);
    if (closed_ || !dispatcher_) return false;
    dispatcher_->Post(std::move(work));
    return true;
}

void WorkerThreads::JoinAll() {
    for (;;) {
        std::vector<std::thread> batch;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            batch.swap(threads_);
        }
        if (batch.empty()) return;
        for (std::thread& t : batch)
            if (t.joinable()) t.join();
    }
}

void WorkerThreads::Close() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
    }
    stop_.request_stop();
    JoinAll();
}

bool WorkerThreads::IsWorkerThread() { return t_isWorker; }

bool WorkerThreads::hasThreads() { return Backend::Current().hasThreads(); }

bool WorkerThreads::RunQueuedWork() { return Backend::Current().RunQueuedWork(); }

}  // namespace orvo
