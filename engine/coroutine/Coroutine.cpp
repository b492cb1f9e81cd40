/*
 * Runs coroutine sequences step by step and recycles the memory of their frames. The outermost
 * promise, the root, holds the state of the whole sequence: the innermost frame (leaf), the
 * current wait with its start times, and the finished flag. moveNext() resumes the leaf; awaiting
 * a wait records it on the root and returns to the caller, while awaiting a child makes it the
 * leaf and runs it at once. When a child ends, its parent carries on in the same step.
 */
#include "engine/coroutine/Coroutine.h"

#include <array>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClasses = 32;  // pooled up to 2 KiB; larger frames use the heap directly

struct FreeLists {
    std::array<std::vector<void*>, kClasses> lists;
    std::size_t live = 0;
    ~FreeLists() {
        for (auto& l : lists)
            for (void* p : l) ::operator delete(p);
    }
};

FreeLists& freeLists() {
    static FreeLists f;
    return f;
}

}  // namespace

void* CoroutineFramePool::allocate(std::size_t size) {
    auto& f = freeLists();
    ++f.live;
    // Rounds up to whole classes: 100 bytes gives class 2, so each block on list 2 holds 128 bytes
    // and fits any frame of that class.
    std::size_t cls = (size + kClassBytes - 1) / kClassBytes;
    if (cls >= kClasses) return ::operator new(size);
    auto& list = f.lists[cls];
    if (!list.empty()) {
        void* p = list.back();
        list.pop_back();
        return p;
    }
    return ::operator new(cls* kClassBytes);
}

// The size must be the one given to allocate(), because the list is worked out from it again.
void CoroutineFramePool::release(void* p, std::size_t size) {
    auto& f = freeLists();
    --f.live;
    std::size_t cls = (size + kClassBytes - 1) / kClassBytes;
    if (cls >= kClasses) {
        ::operator delete(p);
        return;
    }
    f.lists[cls].push_back(p);
}

std::size_t CoroutineFramePool::liveFrames() {
    return freeLists().live;
}

std::coroutine_handle<> Coroutine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.parent) {
        p.root->leaf = p.parent;
        return p.parent;
    }
    // Without a parent this is the root; its frame stays suspended here until reset() destroys it.
    p.finished = true;
    return std::noop_coroutine();
}

void Coroutine::promise_type::unhandled_exception() {
    QC_LOG_ERROR("A coroutine body threw; the sequence ends here");
    root->finished = true;
}

void Coroutine::promise_type::WaitAwaiter::await_suspend(Handle h) noexcept {
    promise_type& root = *h.promise().root;
    root.wait = std::move(wait);
    if (Engine::exists()) {
        Engine& e = Engine::get();
        root.waitStartTime = e.time();
        root.waitStartRealtime = e.unscaledTime();
        root.waitStartFrame = e.frameCount();
    }
}

std::coroutine_handle<> Coroutine::promise_type::NestedAwaiter::await_suspend(Handle h) noexcept {
    promise_type& cp = child.handle_.promise();
    cp.parent = h;
    // The child shares the root, so its own waits land where waitOver() looks for them.
    cp.root = h.promise().root;
    cp.root->leaf = child.handle_;
    return child.handle_;
}

bool Coroutine::moveNext() {
    if (done()) return false;
    Handle h = handle_;  // the owner may move this object while the body runs
    promise_type& root = h.promise();
    Handle leaf = root.leaf ? root.leaf : h;
    root.leaf = leaf;
    leaf.resume();
    return !root.finished;
}

bool Coroutine::waitOver() const {
    if (done()) return true;
    const promise_type& p = handle_.promise();
    Engine& e = Engine::get();
    // A wait begun in frame 10 cannot end before frame 11, even one of zero seconds.
    if (e.frameCount() <= p.waitStartFrame) return false;
    const Wait& w = p.wait;
    switch (w.kind) {
        case Wait::Kind::NextFrame:
            return true;
        case Wait::Kind::Seconds:
            // The small tolerance absorbs float rounding, so a wait does not last an extra frame
            // for a tiny shortfall.
            return e.time() - p.waitStartTime + 1e-5f >= w.seconds;
        case Wait::Kind::Realtime:
            return e.unscaledTime() - p.waitStartRealtime + 1e-5f >= w.seconds;
        case Wait::Kind::Until:
            return !w.condition || w.condition();
        case Wait::Kind::While:
            return !w.condition || !w.condition();
        case Wait::Kind::Custom:
            return !w.custom || !w.custom->keepWaiting();
    }
    return true;
}

float Coroutine::overdue() const {
    if (done()) return 0.f;
    const promise_type& p = handle_.promise();
    Engine& e = Engine::get();
    switch (p.wait.kind) {
        case Wait::Kind::Seconds:
            return e.time() - p.waitStartTime - p.wait.seconds;
        case Wait::Kind::Realtime:
            return e.unscaledTime() - p.waitStartRealtime - p.wait.seconds;
        case Wait::Kind::Custom:
            return p.wait.custom ? p.wait.custom->overdue() : 0.f;
        default:
            return 0.f;
    }
}

void Coroutine::reset() {
    if (handle_) {
        // The handle is cleared first, so destructors run by destroy() that reach this object find
        // it empty.
        Handle h = std::exchange(handle_, {});
        h.destroy();
    }
}

}  // namespace eng
