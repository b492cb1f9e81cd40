/*
 * Runs sequences on a fixed set of slots, each driven by a runner coroutine made by tick.
 * StartCoroutine puts a sequence into an idle slot or, failing that, into the wait queue. The
 * runner steps the slot's sequence, awaits what it yields and, when it ends, calls OnTaskFinished,
 * which pulls in the next queued one. A generation number ties each runner to its slot: raising it
 * makes the old runner end, which is how slots are restarted. Slots do no work until
 * Initialization has started their runners.
 */
#include "game/framework/CoroutinePool.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/framework/CoroutineHelper.h"

// A negative size becomes zero slots, and StartCoroutine can then only queue.
CoroutinePool::CoroutinePool(int poolSize, int waitQueueCapacity)
    : mCoroutinesArray(static_cast<size_t>(std::max(poolSize, 0))) {
    if (waitQueueCapacity > 0) mWaitQueue.reserve(static_cast<size_t>(waitQueueCapacity));
}

CoroutinePool::~CoroutinePool() {
    // The runners point into this pool; none may outlive it.
    if (!mIsInitialized || !eng::Engine::exists()) return;
    for (CoroutineInfo& info : mCoroutinesArray) {
        ++info.Task.generation;
        mCoroutineTeminator(info.Coroutine);
    }
}

int64_t CoroutinePool::takeID() {
    int64_t id = mCoroutineIDAccumulator;
    // After 2^63 - 2 the count starts again at -2^63 + 1 (-2^63 itself is handed out only once).
    mCoroutineIDAccumulator = id == INT64_MAX - 1 ? INT64_MIN + 1 : id + 1;
    return id;
}

void CoroutinePool::Initialization(Creator creator, Terminator terminator) {
    if (!creator) creator = [](eng::Coroutine c) { return CoroutineHelper::StartCoroutine(std::move(c)); };
    if (!terminator) terminator = [](eng::CoroutineHandle h) { CoroutineHelper::StopCoroutine(h); };
    // A repeated call stops the old runners with the old terminator, so this must come before the
    // new pair is stored. Sequences already in slots stay there and are carried on by the new
    // runners.
    if (mIsInitialized)
        for (CoroutineInfo& info : mCoroutinesArray) {
            ++info.Task.generation;
            mCoroutineTeminator(info.Coroutine);
        }
    mCoroutineCreator = std::move(creator);
    mCoroutineTeminator = std::move(terminator);
    for (CoroutineInfo& info : mCoroutinesArray) {
        // Set before the runner starts, because a started coroutine may run at once up to its
        // first wait.
        info.Task.OnTaskFinished = [this] { pullFromWaitQueue(); };
        startRunner(info);
    }
    mIsInitialized = true;
    // Sequences handed in before the slots existed were queued; the idle slots take them now.
    while (!mWaitQueue.empty() && HasCoroutineIdle()) pullFromWaitQueue();
}

void CoroutinePool::startRunner(CoroutineInfo& info) {
    info.Coroutine = mCoroutineCreator(tick(&info.Task, info.Task.generation));
}

// The generation is a by-value copy, so the runner keeps the number it was started with while the
// one in the task moves on.
eng::Coroutine CoroutinePool::tick(Task* task, uint32_t generation) {
    for (;;) {
        if (task->generation != generation) co_return;
        // An idle runner looks again next frame, so a sequence placed in a slot takes its first
        // step when the runner resumes, not inside StartCoroutine.
        if (!task->busy()) {
            co_await eng::NextFrame{};
            continue;
        }
        // Tells restartSlot that this sequence's frame is on the call stack and has to be set
        // aside instead of destroyed.
        task->stepping = true;
        bool alive = task->mCurrentTask.moveNext();
        task->stepping = false;
        // The slot was restarted during the step and may already hold another sequence for a newer
        // runner, so only the retired one may be touched here.
        if (task->generation != generation) {
            // The sequence stopped its own slot; it has suspended now, so its frame can go.
            task->retired.reset();
            co_return;
        }
        // A requested abort is noticed only after a step. A sequence in a five-second wait
        // finishes that wait and takes one more step, and whatever it then yields is dropped.
        if (alive && !task->mHasAbortRequire) {
            co_await task->mCurrentTask.current();
            continue;
        }
        task->mHasAbortRequire = false;
        // The slot must be idle before the callback, which searches for a free slot; in a pool of
        // one it would otherwise find none and the queue would stall.
        task->mCurrentTask.reset();
        if (task->OnTaskFinished) task->OnTaskFinished();
        co_await eng::NextFrame{};
    }
}

// Moves at most one sequence, the oldest, into the first idle slot; with every slot busy the queue
// is left as it is.
void CoroutinePool::pullFromWaitQueue() {
    if (mWaitQueue.empty()) return;
    for (CoroutineInfo& info : mCoroutinesArray) {
        if (info.Task.busy()) continue;
        CoroutineQueueItem item = std::move(mWaitQueue.front());
        mWaitQueue.erase(mWaitQueue.begin());
        info.Task.mCurrentTaskID = item.CoroutineID;
        info.Task.mCurrentTask = std::move(item.Enumerator);
        info.Task.mHasAbortRequire = false;
        return;
    }
}

CoroutineExecuteResult CoroutinePool::StartCoroutine(eng::Coroutine sequence) {
    assert(sequence && "CoroutinePool::StartCoroutine needs a sequence");
    // Taken before a slot is looked for, so a queued sequence keeps the same identifier once it
    // runs.
    int64_t id = takeID();
    if (mIsInitialized) {
        for (CoroutineInfo& info : mCoroutinesArray) {
            if (info.Task.busy()) continue;
            info.Task.mCurrentTaskID = id;
            info.Task.mCurrentTask = std::move(sequence);
            info.Task.mHasAbortRequire = false;
            return {id, ExecuteResultEnum::ImmediateExecute};
        }
    } else {
        QC_LOG_WARN("Sequence pool used before Initialization; the sequence waits for a slot");
    }
    mWaitQueue.push_back({id, std::move(sequence)});
    return {id, ExecuteResultEnum::QueueWait};
}

void CoroutinePool::TryStartCoroutineInPool(eng::Coroutine sequence) {
    if (mIsInitialized && HasCoroutineIdle()) {
        StartCoroutine(std::move(sequence));
        return;
    }
    if (!mCoroutineCreator) {
        QC_LOG_WARN("Sequence pool used before Initialization; the sequence is started by the helper");
        CoroutineHelper::StartCoroutine(std::move(sequence));
        return;
    }
    mCoroutineCreator(std::move(sequence));
}

bool CoroutinePool::removeQueued(int64_t id) {
    auto it = std::find_if(mWaitQueue.begin(), mWaitQueue.end(),
                           [id](const CoroutineQueueItem& q) { return q.CoroutineID == id; });
    if (it == mWaitQueue.end()) return false;
    mWaitQueue.erase(it);
    return true;
}

bool CoroutinePool::StopCoroutine(int64_t id) {
    if (removeQueued(id)) return true;
    for (CoroutineInfo& info : mCoroutinesArray) {
        // An idle slot still carries the identifier of its last sequence, so the number alone
        // would match one that has already finished.
        if (info.Task.busy() && info.Task.mCurrentTaskID == id) {
            info.Task.mHasAbortRequire = true;
            return true;
        }
    }
    return false;
}

void CoroutinePool::restartSlot(CoroutineInfo& info) {
    Task& task = info.Task;
    // Raised before the terminator is called, so a runner that is itself on the call stack sees
    // the mismatch when control returns to it and ends.
    ++task.generation;
    if (mCoroutineTeminator) mCoroutineTeminator(info.Coroutine);
    // The first sequence retired during a step is the one on the call stack: it is destroyed once it
    // suspends. Anything the slot took after that has not run and goes at once.
    if (task.stepping && !task.retired)
        task.retired = std::move(task.mCurrentTask);
    else
        task.mCurrentTask.reset();
    task.mHasAbortRequire = false;
    // Before Initialization there is no creator, and the restart merely clears the slot.
    if (mCoroutineCreator) startRunner(info);
}

void CoroutinePool::ImmediateStopCoroutine(int64_t id) {
    if (removeQueued(id)) return;
    for (CoroutineInfo& info : mCoroutinesArray) {
        if (!info.Task.busy() || info.Task.mCurrentTaskID != id) continue;
        restartSlot(info);
        // The freed slot serves the queue at once rather than waiting for another slot to finish.
        pullFromWaitQueue();
        return;
    }
}

void CoroutinePool::ImmediateStopAllCoroutines() {
    // restartSlot does not pull from the queue, so no waiting sequence slips into a freed slot
    // before the queue is cleared.
    for (CoroutineInfo& info : mCoroutinesArray) restartSlot(info);
    mWaitQueue.clear();
}

int CoroutinePool::GetRuningCoroutineCount() const {
    return static_cast<int>(std::count_if(mCoroutinesArray.begin(), mCoroutinesArray.end(),
                                          [](const CoroutineInfo& i) { return i.Task.busy(); }));
}
