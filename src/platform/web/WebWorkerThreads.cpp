// Work "off the main thread" in a browser without threads: a threaded module
// needs cross-origin isolation headers that most static hosts cannot send,
// so the work runs on the main thread, between two frames (a zero-delay
// timeout), never inside the frame that asked for it. What it posts back
// reaches the next frame through the dispatcher, as on the desktop.
#include "platform/WorkerThreads.h"

#include <deque>
#include <exception>
#include <string>
#include <utility>

#include <emscripten.h>

#include "platform/Log.h"
#include "platform/MainThreadDispatcher.h"

namespace orvo {

namespace {
struct QueuedWork {
    const WorkerThreads* owner;
    std::function<void()> work;
};

// One queue for every owner: a timeout that fires after its owner is gone
// finds nothing of it left (Close runs what is left first).
std::deque<QueuedWork>& Queue() {
    static std::deque<QueuedWork> queue;
    return queue;
}

bool g_inWorker = false;

void RunOne(std::function<void()> work) {
    bool outer = g_inWorker;
    g_inWorker = true;
    try {
        work();
    } catch (const std::exception& e) {
        Log::Error(std::string("Worker task failed: ") + e.what());
    } catch (...) {
        Log::Error("Worker task failed with an unknown exception");
    }
    g_inWorker = outer;
}

void RunNext(void*) {
    if (Queue().empty()) return;
    QueuedWork next = std::move(Queue().front());
    Queue().pop_front();
    RunOne(std::move(next.work));
}
}  // namespace

WorkerThreads::WorkerThreads(MainThreadDispatcher* dispatcher) : dispatcher_(dispatcher) {}

WorkerThreads::~WorkerThreads() { Close(); }

bool WorkerThreads::Run(std::function<void()> work) {
    if (closed_) return false;
    Queue().push_back({this, std::move(work)});
    emscripten_async_call(RunNext, nullptr, 0);
    return true;
}

bool WorkerThreads::PostToMainThread(std::function<void()> work) {
    if (closed_ || !dispatcher_) return false;
    dispatcher_->Post(std::move(work));
    return true;
}

void WorkerThreads::JoinAll() {
    // Waiting for a thread is running its work now, and the work it starts.
    for (;;) {
        auto& queue = Queue();
        auto it = queue.begin();
        while (it != queue.end() && it->owner != this) ++it;
        if (it == queue.end()) return;
        std::function<void()> work = std::move(it->work);
        queue.erase(it);
        RunOne(std::move(work));
    }
}

void WorkerThreads::Close() {
    closed_ = true;
    JoinAll();
}

bool WorkerThreads::IsWorkerThread() { return g_inWorker; }

bool WorkerThreads::hasThreads() { return false; }

bool WorkerThreads::RunQueuedWork() {
    if (Queue().empty()) {
        Log::Error("A task was waited for that no queued work can finish; going on without its result");
        return false;
    }
    RunNext(nullptr);
    return true;
}

}  // namespace orvo
