#pragma once
// The result of an asynchronous operation of the cloud stand-ins, with the
// two ways the game continues one:
//   - ContinueWith: the continuation runs on the worker thread that
//     completes the task (on a fresh worker thread when the task is already
//     complete);
//   - ContinueWithOnMainThread: it runs on the main thread, through the
//     engine's dispatcher, in the frame after completion.
// Both return the task of the continuation: it fails with the message of an
// exception that escapes the continuation (which is also logged), and is
// cancelled when the continuation can no longer be run (the services shut
// down).
//
// A Task is a cheap shared handle; completing it is the job of its
// TaskCompletionSource. All members are thread-safe.
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/Log.h"
#include "platform/WorkerThreads.h"

namespace orvo {

enum class TaskStatus { Running, RanToCompletion, Faulted, Canceled };

template <class T>
class TaskCompletionSource;

template <class T>
class Task {
public:
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    Task() = default;
    bool valid() const { return state_ != nullptr; }

    TaskStatus status() const {
        std::lock_guard<std::mutex> lock(state_->mutex);
        return state_->status;
    }
    // Finished in any way (as in .NET: a faulted or cancelled task is
    // completed too).
    bool IsCompleted() const { return status() != TaskStatus::Running; }
    bool IsCompletedSuccessfully() const { return status() == TaskStatus::RanToCompletion; }
    bool IsFaulted() const { return status() == TaskStatus::Faulted; }
    bool IsCanceled() const { return status() == TaskStatus::Canceled; }
    // The message of a faulted task; empty otherwise.
    std::string error() const {
        std::lock_guard<std::mutex> lock(state_->mutex);
        return state_->error;
    }

    // Blocks until the task has finished. Never call it on the main thread
    // for a task that a later frame completes.
    void Wait() const {
        std::unique_lock<std::mutex> lock(state_->mutex);
        // Where work has no threads of its own (a browser), waiting is
        // doing the queued work until the task is done.
        while (state_->status == TaskStatus::Running && !WorkerThreads::hasThreads()) {
            lock.unlock();
            const bool ran = WorkerThreads::RunQueuedWork();
            lock.lock();
            if (!ran) return;  // nothing queued can finish it (logged)
        }
        state_->done.wait(lock, [&] { return state_->status != TaskStatus::Running; });
    }
    // Waits; the value of a task that ran to completion, else Value{}.
    Value Result() const {
        Wait();
        std::lock_guard<std::mutex> lock(state_->mutex);
        return state_->status == TaskStatus::RanToCompletion ? state_->value : Value{};
    }

    template <class F>
    auto ContinueWith(F fn) const -> Task<std::invoke_result_t<F&, const Task&>> {
        using R = std::invoke_result_t<F&, const Task&>;
        TaskCompletionSource<R> next(state_->workers);
        auto body = [fn, next](const Task& done) mutable { RunInto(next, [&] { return fn(done); }); };
        if (!AddContinuation(body)) {
            std::shared_ptr<WorkerThreads> workers = state_->workers.lock();
            Task self = *this;
            if (!workers || !workers->Run([body, self]() mutable { body(self); })) next.SetCanceled();
        }
        return next.task();
    }

    template <class F>
    auto ContinueWithOnMainThread(F fn) const -> Task<std::invoke_result_t<F&, const Task&>> {
        using R = std::invoke_result_t<F&, const Task&>;
        TaskCompletionSource<R> next(state_->workers);
        std::weak_ptr<WorkerThreads> weakWorkers = state_->workers;
        auto post = [fn, next, weakWorkers](const Task& done) mutable {
            std::shared_ptr<WorkerThreads> workers = weakWorkers.lock();
            auto onMain = [fn, next, done]() mutable { RunInto(next, [&] { return fn(done); }); };
            if (!workers || !workers->PostToMainThread(std::move(onMain))) next.SetCanceled();
        };
        if (!AddContinuation(post)) post(*this);
        return next.task();
    }

private:
    friend class TaskCompletionSource<T>;
    template <class U>
    friend class Task;

    struct State {
        std::mutex mutex;
        std::condition_variable done;
        TaskStatus status = TaskStatus::Running;
        Value value{};
        std::string error;
        std::vector<std::function<void(const Task&)>> continuations;
        std::weak_ptr<WorkerThreads> workers;
    };

    explicit Task(std::shared_ptr<State> state) : state_(std::move(state)) {}

    // Keeps `then` for the completing thread; false when the task has
    // already finished (the caller runs it some other way).
    bool AddContinuation(std::function<void(const Task&)> then) const {
        std::lock_guard<std::mutex> lock(state_->mutex);
        if (state_->status != TaskStatus::Running) return false;
        state_->continuations.push_back(std::move(then));
        return true;
    }

    template <class R, class Call>
    static void RunInto(TaskCompletionSource<R>& next, Call&& call) {
        try {
            if constexpr (std::is_void_v<R>) {
                call();
                next.SetResult();
            } else {
                next.SetResult(call());
            }
        } catch (const std::exception& e) {
            Log::Error("Task continuation failed: {}", e.what());
            next.SetException(e.what());
        }
    }

    std::shared_ptr<State> state_;
};

}  // namespace orvo

#include "platform/TaskCompletionSource.h"
