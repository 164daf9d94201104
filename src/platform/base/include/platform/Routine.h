#pragma once
// Routines: C++20 coroutines that suspend for a frame, for some seconds of
// game time, or until another routine finishes.
//
//   Routine Blink() {
//       co_await WaitForSeconds{0.2f};
//       image->set_enabled(false);
//       co_await NextFrame{};
//   }
//   StartCoroutine("Blink", Blink());
#include <exception>
#include <utility>

// The web build's compiler (emscripten 3.1: clang 14 and its libc++) still
// keeps coroutines under std::experimental.
#if __has_include(<coroutine>)
#include <coroutine>
namespace orvo::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace orvo::coro
#else
#include <experimental/coroutine>
namespace orvo::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace orvo::coro
#endif

namespace orvo {

class Routine {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    enum class Wait { None, Frame, Seconds, RealSeconds, Child };

    struct promise_type {
        Wait wait = Wait::None;
        double resumeAt = 0;        // game time (or real time) to resume at
        long suspendFrame = -1;     // frame of the last suspension
        Handle child;               // routine this one awaits
        Handle parent;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { Destroy(); handle_ = std::exchange(o.handle_, {}); }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }

    // Awaiting a routine runs it as a sub-routine of the caller.
    bool await_ready() const noexcept { return done(); }
    void await_suspend(Handle caller) noexcept;
    void await_resume() const noexcept {}

private:
    void Destroy() { if (handle_) { handle_.destroy(); handle_ = {}; } }
    Handle handle_;
};

// Resume in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resume once this many seconds of scaled game time have passed.
struct WaitForSeconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resume once this many seconds of real time have passed (ignores time scale).
struct WaitForSecondsRealtime {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

}  // namespace orvo
