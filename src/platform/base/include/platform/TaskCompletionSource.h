#pragma once
// The producer side of a Task: completes it once, with a value, a fault or
// a cancellation, and then runs its continuations on the completing thread.
// Copies share the one task. Thread-safe.
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/Task.h"
#include "platform/WorkerThreads.h"

namespace orvo {

template <class T>
class TaskCompletionSource {
public:
    using Value = typename Task<T>::Value;

    // `workers` run the continuations attached after completion; without
    // them such continuations are cancelled.
    explicit TaskCompletionSource(std::weak_ptr<WorkerThreads> workers)
        : state_(std::make_shared<typename Task<T>::State>()) {
        state_->workers = std::move(workers);
    }

    Task<T> task() const { return Task<T>(state_); }

    // Each returns false when the task had already finished (nothing changes).
    template <class U = T>
        requires(!std::is_void_v<U>)
    bool SetResult(U value) {
        return Finish(TaskStatus::RanToCompletion, std::move(value), "");
    }
    bool SetResult()
        requires std::is_void_v<T>
    {
        return Finish(TaskStatus::RanToCompletion, Value{}, "");
    }
    bool SetException(std::string message) { return Finish(TaskStatus::Faulted, Value{}, std::move(message)); }
    bool SetCanceled() { return Finish(TaskStatus::Canceled, Value{}, ""); }

private:
    bool Finish(TaskStatus status, Value value, std::string error) {
        decltype(state_->continuations) continuations;
        {
            std::lock_guard<std::mutex> lock(state_->mutex);
            if (state_->status != TaskStatus::Running) return false;
            state_->status = status;
            state_->value = std::move(value);
            state_->error = std::move(error);
            continuations.swap(state_->continuations);
        }
        state_->done.notify_all();
        const Task<T> done(state_);
        for (auto& then : continuations) then(done);
        return true;
    }

    std::shared_ptr<typename Task<T>::State> state_;
};

}  // namespace orvo
