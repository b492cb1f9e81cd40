#pragma once
// A fixed number of long-lived runner slots fed from a waiting queue. Each slot runs one sequence at a
// time by stepping it by hand and handing on whatever it waits for, so nested waits keep working; a
// finished slot takes the oldest queued sequence. Identifiers are signed 64-bit, from -2^63 upward.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/coroutine/Coroutine.h"

enum class ExecuteResultEnum { ImmediateExecute = 0, QueueWait = 1 };

struct CoroutineExecuteResult {
    int64_t CoroutineID = 0;
    ExecuteResultEnum ExecuteResult = ExecuteResultEnum::ImmediateExecute;
};

struct CoroutineQueueItem {
    int64_t CoroutineID = 0;
    eng::Coroutine Enumerator;
};

class CoroutinePool {
  public:
    using Creator = std::function<eng::CoroutineHandle(eng::Coroutine)>;
    using Terminator = std::function<void(eng::CoroutineHandle)>;

    // One slot's state. A task is idle when it holds no sequence.
    struct Task {
        int64_t mCurrentTaskID = 0;
        eng::Coroutine mCurrentTask;
        bool mHasAbortRequire = false;
        std::function<void()> OnTaskFinished;

        bool busy() const { return static_cast<bool>(mCurrentTask); }

      private:
        friend class CoroutinePool;
        uint32_t generation = 0;  // bumped when the slot's runner is replaced; an old runner then ends
        bool stepping = false;    // the sequence is running right now (its frame must not be destroyed)
        eng::Coroutine retired;   // a sequence stopped from inside itself, destroyed once it suspends
    };

    struct CoroutineInfo {
        eng::CoroutineHandle Coroutine;  // the slot's runner sequence
        CoroutinePool::Task Task;
    };

    ~CoroutinePool();
    CoroutinePool(const CoroutinePool&) = delete;
    CoroutinePool& operator=(const CoroutinePool&) = delete;

    // Starts one runner per slot with the creator (default: CoroutineHelper::StartCoroutine); the
    // terminator (default: CoroutineHelper::StopCoroutine) stops them.
    void Initialization(Creator creator = nullptr, Terminator terminator = nullptr);

    CoroutineExecuteResult StartCoroutine(eng::Coroutine sequence);
    // In the pool when a slot is idle; otherwise started directly with the creator, outside the pool
    // (neither queued nor given an identifier).
    void TryStartCoroutineInPool(eng::Coroutine sequence);
    // Removes a queued sequence, or asks a running one to end after its next step. False when unknown.
    bool StopCoroutine(int64_t id);
    // Removes a queued sequence, or ends a running one at once and gives its slot a fresh runner.
    void ImmediateStopCoroutine(int64_t id);
    void ImmediateStopAllCoroutines();

    int GetRuningCoroutineCount() const;
    int GetIdleCoroutineCount() const { return PoolSize() - GetRuningCoroutineCount(); }
    bool IsInitialized() const { return mIsInitialized; }
    int PoolSize() const { return static_cast<int>(mCoroutinesArray.size()); }
    int CoroutineWaitQueueCount() const { return static_cast<int>(mWaitQueue.size()); }
    bool HasCoroutineRuning() const { return GetRuningCoroutineCount() > 0; }
    bool HasCoroutineIdle() const { return GetIdleCoroutineCount() > 0; }

    // The identifier the next started sequence gets (a pool restored from elsewhere may continue a
    // sequence of identifiers).
    int64_t NextCoroutineID() const { return mCoroutineIDAccumulator; }
    void SetNextCoroutineID(int64_t id) { mCoroutineIDAccumulator = id; }

  private:
    friend class CoroutineHelper_Factory;
    CoroutinePool(int poolSize, int waitQueueCapacity);

    eng::Coroutine tick(Task* task, uint32_t generation);
    void startRunner(CoroutineInfo& info);
    void restartSlot(CoroutineInfo& info);
    void pullFromWaitQueue();
    bool removeQueued(int64_t id);
    int64_t takeID();

    Terminator mCoroutineTeminator;
    Creator mCoroutineCreator;
    std::vector<CoroutineInfo> mCoroutinesArray;  // sized once: tasks keep their addresses
    std::vector<CoroutineQueueItem> mWaitQueue;   // oldest first
    int64_t mCoroutineIDAccumulator = INT64_MIN;
    bool mIsInitialized = false;
};
