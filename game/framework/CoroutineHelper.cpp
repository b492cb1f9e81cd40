/*
 * Builds timed and conditional calls as coroutines and runs them on the shared CoroutineRunner.
 * Each convenience method wraps its matching Func sequence and passes it to StartCoroutine, which
 * adds the counting wrapper before handing it to the runner. Waits borrow their wait object from a
 * shared pool for the life of the sequence's frame. Clean-up rests on destructors in those frames,
 * so a sequence stopped half-way returns its object and lowers the count just as a finished one
 * does.
 */
#include "game/framework/CoroutineHelper.h"

#include <memory>
#include <utility>

#include "engine/core/Log.h"
#include "game/framework/CoroutineRunner.h"

// Shared state behind the static methods. Each pool receives its size and a function that makes a
// new wait object of its kind.
struct CoroutineHelper::Pools {
    CoroutineHelper_SimplePool<CoroutineHelper_WaitForSecondsRealtime> realtime{
        kWaitPoolSize, [] { return std::make_unique<CoroutineHelper_WaitForSecondsRealtime>(); }};
    CoroutineHelper_SimplePool<CoroutineHelper_WaitForSeconds> seconds{
        kWaitPoolSize, [] { return std::make_unique<CoroutineHelper_WaitForSeconds>(); }};
    CoroutineHelper_SimplePool<CoroutineHelper_WaitUntil> until{
        kWaitPoolSize, [] { return std::make_unique<CoroutineHelper_WaitUntil>(); }};
    CoroutineHelper_SimplePool<CoroutineHelper_WaitWhile> whileTrue{
        kWaitPoolSize, [] { return std::make_unique<CoroutineHelper_WaitWhile>(); }};
    CoroutineHelper_Factory factory;
    int64_t mCoroutineCount = 0;
};

namespace {

// A wait object on loan from its pool for as long as the sequence frame holding it lives: it goes back
// when the sequence ends and also when the sequence is stopped half-way.
template <class T>
class PooledWait {
  public:
    // The pool is held by reference and must outlive the loan, which pools() ensures by never
    // freeing it.
    explicit PooledWait(CoroutineHelper_SimplePool<T>& pool) : pool_(pool), item_(pool.Spawn()) {}
    // The requires test selects the kinds whose Reset accepts a condition. Without that clearing,
    // a shelved object could keep the caller's captured objects alive until its next use.
    ~PooledWait() {
        // Drop what a condition captured before the object is shelved.
        if constexpr (requires(T & t) { t.Reset(std::function<bool()>{}); }) item_->Reset(nullptr);
        pool_.Despawn(std::move(item_));
    }
    PooledWait(const PooledWait&) = delete;
    PooledWait& operator=(const PooledWait&) = delete;
    T& operator*() const { return *item_; }
    T* operator->() const { return item_.get(); }

  private:
    CoroutineHelper_SimplePool<T>& pool_;
    std::unique_ptr<T> item_;
};

// Counts a helper sequence from its first step until its frame is gone, whether it ended or was
// stopped, so the count never drifts below the sequences really running.
struct CountGuard {
    int64_t& count;
    explicit CountGuard(int64_t& c) : count(c) { ++count; }
    ~CountGuard() { --count; }
    // A copied guard would lower the count twice after raising it once.
    CountGuard(const CountGuard&) = delete;
    CountGuard& operator=(const CountGuard&) = delete;
};

}  // namespace

// Built on first use, so callers do not depend on the start-up order of static objects in
// different source files.
CoroutineHelper::Pools& CoroutineHelper::pools() {
    // Never destroyed: sequence frames that die late at exit still hand their wait objects back.
    static Pools* p = new Pools();
    return *p;
}

// The guard lives in this wrapper's frame, around the awaited sequence. Ending normally and being
// destroyed by a stop therefore both run its destructor.
eng::Coroutine CoroutineHelper::counted(eng::Coroutine sequence) {
    CountGuard guard(pools().mCoroutineCount);
    co_await std::move(sequence);
}

eng::CoroutineHandle CoroutineHelper::StartCoroutine(eng::Coroutine sequence) {
    CoroutineRunner* runner = Runner();
    // Without a runner the sequence is discarded along with its action, and the caller gets an
    // empty handle that StopCoroutine accepts.
    if (!runner) {
        QC_LOG_WARN("Timed sequence not started: the application is not running");
        return {};
    }
    return runner->run(counted(std::move(sequence)));
}

void CoroutineHelper::StopCoroutine(eng::CoroutineHandle handle) {
    // An empty handle or an absent runner makes this a no-op, so callers can stop without checking
    // first.
    if (!handle) return;
    if (CoroutineRunner* runner = Runner()) runner->stop(handle);
}

eng::CoroutineHandle CoroutineHelper::DelayInvoke(Action action, float seconds, bool ignoreTimeScale) {
    return StartCoroutine(DelaySecondsFunc(std::move(action), seconds, ignoreTimeScale));
}

eng::CoroutineHandle CoroutineHelper::DelayNextFrameInvoke(Action action) {
    return StartCoroutine(DelayFrameFunc(std::move(action)));
}

eng::CoroutineHandle CoroutineHelper::WaitUntil(Condition condition, Action action) {
    return StartCoroutine(WaitUntilFunc(std::move(condition), std::move(action)));
}

eng::CoroutineHandle CoroutineHelper::WaitWhile(Condition condition, Action action) {
    return StartCoroutine(WaitWhileFunc(std::move(condition), std::move(action)));
}

// The two clocks use different wait types, and PooledWait takes its type from the pool, so each
// branch needs its own variable. The loan lasts until the branch ends, hence the object is still
// out while the action runs; an action that starts another delay borrows a different one.
eng::Coroutine CoroutineHelper::DelaySecondsFunc(Action action, float seconds, bool ignoreTimeScale) {
    if (ignoreTimeScale) {
        PooledWait wait(Pool_WaitForSecondsRealtime());
        // A pooled object may still carry its previous duration, so it is set before the await.
        wait->Reset(seconds);
        co_await *wait;
        // An empty std::function would throw when called; here the wait simply ends with no
        // effect.
        if (action) action();
    } else {
        PooledWait wait(Pool_WaitForSeconds());
        wait->Reset(seconds);
        co_await *wait;
        if (action) action();
    }
}

// Uses a temporary NextFrame instead of a pooled object, so this path leaves the pools untouched.
eng::Coroutine CoroutineHelper::DelayFrameFunc(Action action) {
    co_await eng::NextFrame{};
    if (action) action();
}

// The condition moves into the wait object and stays there until the loan ends. If the sequence is
// stopped while waiting, the action never runs but the object still goes back.
eng::Coroutine CoroutineHelper::WaitUntilFunc(Condition condition, Action action) {
    PooledWait wait(Pool_WaitUntil());
    wait->Reset(std::move(condition));
    co_await *wait;
    if (action) action();
}

// Same steps as WaitUntilFunc; only the pool, and so the wait type, differs.
eng::Coroutine CoroutineHelper::WaitWhileFunc(Condition condition, Action action) {
    PooledWait wait(Pool_WaitWhile());
    wait->Reset(std::move(condition));
    co_await *wait;
    if (action) action();
}

// May be null, which is why the start and stop methods test the result.
CoroutineRunner* CoroutineHelper::Runner() {
    return CoroutineRunner::Instance();
}

CoroutineHelper_SimplePool<CoroutineHelper_WaitForSecondsRealtime>&
CoroutineHelper::Pool_WaitForSecondsRealtime() {
    return pools().realtime;
}
CoroutineHelper_SimplePool<CoroutineHelper_WaitForSeconds>& CoroutineHelper::Pool_WaitForSeconds() {
    return pools().seconds;
}
CoroutineHelper_SimplePool<CoroutineHelper_WaitUntil>& CoroutineHelper::Pool_WaitUntil() {
    return pools().until;
}
CoroutineHelper_SimplePool<CoroutineHelper_WaitWhile>& CoroutineHelper::Pool_WaitWhile() {
    return pools().whileTrue;
}

// Objects on loan are left out: with 98 ready in one pool and 100 in each of the others, the sum
// is 398.
int CoroutineHelper::PoolTotalSize() {
    Pools& p = pools();
    return p.realtime.Count() + p.seconds.Count() + p.until.Count() + p.whileTrue.Count();
}

// Sequences started through a CoroutineGroup are included, as they pass through StartCoroutine. A
// Func sequence that a caller runs on its own component bypasses the counting wrapper and is not.
int64_t CoroutineHelper::CoroutineCount() {
    return pools().mCoroutineCount;
}

CoroutineHelper_Factory& CoroutineHelper::Factory() {
    return pools().factory;
}
