#pragma once
// Resumes running coroutines once per frame when their wait is over. Each belongs to a Behaviour
// (or to nobody) and is dropped when its owner stops.
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/coroutine/Coroutine.h"

namespace eng {

class Behaviour;

class CoroutineScheduler final : public EngineSystem {
  public:
    CoroutineScheduler();
    int order() const override { return 0; }
    void resumeCoroutines() override;

    // Runs the body at once up to its first suspension. Returns an empty handle when it ended there.
    CoroutineHandle start(Coroutine coroutine, Behaviour* owner);
    void stop(CoroutineHandle handle);
    void stopAll(Behaviour& owner);
    bool isRunning(CoroutineHandle handle) const;
    size_t runningCount() const;

  private:
    struct Entry {
        Coroutine coroutine;
        Ref<Behaviour> owner;
        bool hasOwner = false;
        uint32_t id = 0;
        bool stopped = false;
    };
    void release(Entry& e);
    void compact();

    struct Ready {
        float overdue;
        size_t index;
    };
    std::vector<Entry> entries_;
    std::vector<Ready> ready_;  // this frame's resumable coroutines, earliest expiry first
    uint32_t nextId_ = 1;
    int running_ = -1;  // entry being resumed; its frame is destroyed only after it suspends
    bool needsCompact_ = false;
};

}  // namespace eng
