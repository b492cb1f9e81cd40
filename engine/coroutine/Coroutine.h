#pragma once
// Timed sequences as C++20 coroutines. A body co_awaits wait objects (WaitForSeconds,
// WaitForSecondsRealtime, WaitUntil, WaitWhile, NextFrame, a CustomYieldInstruction) or another
// Coroutine (a nested sequence, run at once). Whoever owns the Coroutine steps it with moveNext();
// the scheduler does so when the current wait is over, and one coroutine may step another by hand.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace eng {

// A wait decided by the object itself each frame (pooled wait objects derive from this).
class CustomYieldInstruction {
  public:
    virtual ~CustomYieldInstruction() = default;
    virtual bool keepWaiting() = 0;
    // Seconds since the wait ended; orders waits that end in the same frame (0 when it has no clock).
    virtual float overdue() const { return 0.f; }
};

// What a suspended coroutine waits for.
struct Wait {
    enum class Kind : uint8_t { NextFrame, Seconds, Realtime, Until, While, Custom };
    Kind kind = Kind::NextFrame;
    float seconds = 0;
    std::function<bool()> condition;
    CustomYieldInstruction* custom = nullptr;
};

struct NextFrame {};
struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct WaitUntil {
    std::function<bool()> condition;
};
struct WaitWhile {
    std::function<bool()> condition;
};

// Frame allocator for coroutine bodies: size classes with free lists, so delays in a running match
// reuse frames instead of allocating.
class CoroutineFramePool {
  public:
    static void* allocate(std::size_t size);
    static void release(void* p, std::size_t size);
    static std::size_t liveFrames();
};

class Coroutine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine() = default;
    Coroutine(Coroutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() { reset(); }

    explicit operator bool() const { return static_cast<bool>(handle_); }
    bool done() const;
    // Runs the body up to its next suspension; false once it has ended.
    bool moveNext();
    // The wait the body is suspended on.
    const Wait& current() const;
    // True when the current wait is over (never in the frame it began).
    bool waitOver() const;
    // Seconds since the current wait ended (timed waits), so waits that end in one frame resume in
    // the order they expired; 0 for waits without a clock.
    float overdue() const;
    void reset();

  private:
    friend struct promise_type;
    explicit Coroutine(Handle h) : handle_(h) {}
    Handle handle_;
};

struct Coroutine::promise_type {
    promise_type* root = this;
    Handle leaf;            // on the root: the innermost running frame
    Handle parent;          // the frame that awaits this one
    bool finished = false;  // on the root: the whole sequence ended
    // On the root: the current wait and when it began.
    Wait wait;
    float waitStartTime = 0, waitStartRealtime = 0;
    long waitStartFrame = 0;

    static void* operator new(std::size_t size) { return CoroutineFramePool::allocate(size); }
    static void operator delete(void* p, std::size_t size) { CoroutineFramePool::release(p, size); }

    Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    struct WaitAwaiter {
        Wait wait;
        bool await_ready() noexcept { return false; }
        void await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };
    WaitAwaiter await_transform(NextFrame) { return {Wait{}}; }
    WaitAwaiter await_transform(WaitForSeconds w) {
        return {Wait{Wait::Kind::Seconds, w.seconds, {}, nullptr}};
    }
    WaitAwaiter await_transform(WaitForSecondsRealtime w) {
        return {Wait{Wait::Kind::Realtime, w.seconds, {}, nullptr}};
    }
    WaitAwaiter await_transform(WaitUntil w) {
        return {Wait{Wait::Kind::Until, 0, std::move(w.condition), nullptr}};
    }
    WaitAwaiter await_transform(WaitWhile w) {
        return {Wait{Wait::Kind::While, 0, std::move(w.condition), nullptr}};
    }
    WaitAwaiter await_transform(CustomYieldInstruction& c) { return {Wait{Wait::Kind::Custom, 0, {}, &c}}; }
    WaitAwaiter await_transform(const Wait& w) { return {w}; }

    struct NestedAwaiter {
        Coroutine child;
        bool await_ready() noexcept { return !child.handle_ || child.handle_.done(); }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };
    NestedAwaiter await_transform(Coroutine&& child) { return {std::move(child)}; }
};

inline bool Coroutine::done() const {
    return !handle_ || handle_.promise().finished;
}
inline const Wait& Coroutine::current() const {
    return handle_.promise().wait;
}

// Identifies a running coroutine of the scheduler; 0 is none.
struct CoroutineHandle {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const CoroutineHandle&) const = default;
};

}  // namespace eng
