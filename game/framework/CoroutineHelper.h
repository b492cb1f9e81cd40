#pragma once
// Timed calls without a component of one's own: delays on game or real time, next-frame calls and
// condition waits, all run by the persistent CoroutineRunner. Delays and waits take their wait object
// from a pool of 100 per kind and give it back when they end or are stopped, so they allocate no wait
// objects in steady state.
#include <cstdint>
#include <functional>

#include "engine/coroutine/Coroutine.h"
#include "game/framework/CoroutineHelper_Factory.h"
#include "game/framework/CoroutineHelper_SimplePool.h"
#include "game/framework/CoroutineHelper_WaitForSeconds.h"
#include "game/framework/CoroutineHelper_WaitForSecondsRealtime.h"
#include "game/framework/CoroutineHelper_WaitUntil.h"
#include "game/framework/CoroutineHelper_WaitWhile.h"

class CoroutineRunner;

class CoroutineHelper {
  public:
    using Action = std::function<void()>;
    using Condition = std::function<bool()>;

    static constexpr int kWaitPoolSize = 100;

    // Counted in CoroutineCount while it runs. An empty handle when the application is not running or
    // the sequence ended within its first step.
    static eng::CoroutineHandle StartCoroutine(eng::Coroutine sequence);
    static void StopCoroutine(eng::CoroutineHandle handle);

    // Runs action once more than `seconds` have passed, on real time when ignoreTimeScale, game time
    // otherwise; never within the call, even for 0 s.
    static eng::CoroutineHandle DelayInvoke(Action action, float seconds, bool ignoreTimeScale = false);
    static eng::CoroutineHandle DelayNextFrameInvoke(Action action);
    static eng::CoroutineHandle WaitUntil(Condition condition, Action action);
    static eng::CoroutineHandle WaitWhile(Condition condition, Action action);

    // The same sequences, not started (callers may run them on their own component).
    static eng::Coroutine DelaySecondsFunc(Action action, float seconds, bool ignoreTimeScale);
    static eng::Coroutine DelayFrameFunc(Action action);
    static eng::Coroutine WaitUntilFunc(Condition condition, Action action);
    static eng::Coroutine WaitWhileFunc(Condition condition, Action action);

    static CoroutineRunner* Runner();

    static CoroutineHelper_SimplePool<CoroutineHelper_WaitForSecondsRealtime>& Pool_WaitForSecondsRealtime();
    static CoroutineHelper_SimplePool<CoroutineHelper_WaitForSeconds>& Pool_WaitForSeconds();
    static CoroutineHelper_SimplePool<CoroutineHelper_WaitUntil>& Pool_WaitUntil();
    static CoroutineHelper_SimplePool<CoroutineHelper_WaitWhile>& Pool_WaitWhile();
    // Ready wait objects over the four pools.
    static int PoolTotalSize();
    // Sequences started here that have neither ended nor been stopped.
    static int64_t CoroutineCount();
    static CoroutineHelper_Factory& Factory();

  private:
    struct Pools;
    static Pools& pools();
    static eng::Coroutine counted(eng::Coroutine sequence);
};
