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
    // keepWhileDisabled: the coroutine survives its owner being disabled (not deactivated).
    CoroutineHandle start(Coroutine coroutine, Behaviour* owner, bool keepWhileDisabled = false);
    void stop(CoroutineHandle handle);
    // componentOnly stops only the owner's coroutines that end with the component.
    void stopAll(Behaviour& owner, bool componentOnly = false);
    bool isRunning(CoroutineHandle handle) const;
    size_t runningCount() const;

  private:
    struct Entry {
        Coroutine coroutine;
        Ref<Behaviour> owner;
        bool hasOwner = false;
        bool keepWhileDisabled = false;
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
