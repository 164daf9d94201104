#pragma once
// The background threads of the cloud stand-ins and their road back to the
// main thread. Every thread started here is joined by JoinAll() or Close(),
// so none outlives the engine whose dispatcher it posts to.
//
// Run and PostToMainThread are thread-safe; JoinAll and Close belong to the
// main thread (a worker must never wait for itself).
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/StopToken.h"

namespace orvo {

class MainThreadDispatcher;

class WorkerThreads {
public:
    explicit WorkerThreads(MainThreadDispatcher* dispatcher);
    ~WorkerThreads();
    WorkerThreads(const WorkerThreads&) = delete;
    WorkerThreads& operator=(const WorkerThreads&) = delete;

    // Starts `work` on a thread of its own. False (and `work` dropped) once
    // closed. An exception escaping `work` is logged; it never ends the
    // process.
    bool Run(std::function<void()> work);
    // Queues `work` for the main thread's next frame. False once closed.
    bool PostToMainThread(std::function<void()> work);

    // Waits for every thread started so far and for those they start
    // meanwhile.
    void JoinAll();
    // Refuses new work, asks the running work to stop (stopToken()), then
    // JoinAll().
    void Close();
    // Work that may block for long (a request to a slow server) watches this
    // and gives up when Close() asks: the exit must not wait on a server.
    StopToken stopToken() const { return stop_.get_token(); }

    // True on a thread started by Run (of any WorkerThreads).
    static bool IsWorkerThread();

    // False where Run queues the work for the main thread instead of
    // starting a thread (the web build: a page without cross-origin
    // isolation has no threads).
    static bool hasThreads();
    // Without threads: runs the oldest queued work now and returns true;
    // false (logged) when none is queued. With threads: false.
    static bool RunQueuedWork();

private:
    std::mutex mutex_;
    bool closed_ = false;
    StopSource stop_;
    std::vector<std::thread> threads_;
    MainThreadDispatcher* dispatcher_;
};

}  // namespace orvo
