#pragma once
// Timed routines: coroutines run by the engine. A routine runs at once up to its first wait;
// the engine resumes it when the wait is over and drops it when its behaviour's object is gone.
#include <coroutine>
#include <exception>
#include <utility>

namespace qb {

struct RoutineWait {
    enum class Kind { NextFrame, ScaledSeconds, RealSeconds, EndOfFrame };
    Kind kind = Kind::NextFrame;
    double seconds = 0;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr failure;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    Handle release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept { handle.promise().wait = wait; }
    void await_resume() const noexcept {}
};

// Waits that many seconds of scaled time: stands still while the time scale is 0.
inline WaitAwaiter waitSeconds(double seconds) { return {{RoutineWait::Kind::ScaledSeconds, seconds}}; }
// Waits that many seconds of real time, whatever the time scale.
inline WaitAwaiter waitRealSeconds(double seconds) { return {{RoutineWait::Kind::RealSeconds, seconds}}; }
inline WaitAwaiter waitEndOfFrame() { return {{RoutineWait::Kind::EndOfFrame, 0}}; }
inline WaitAwaiter waitNextFrame() { return {{RoutineWait::Kind::NextFrame, 0}}; }

} // namespace qb
