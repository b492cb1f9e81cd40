#pragma once
// A pooled wait that lasts while its condition holds.
#include <functional>

#include "engine/coroutine/Coroutine.h"

class CoroutineHelper_WaitWhile : public eng::CustomYieldInstruction {
  public:
    std::function<bool()> mWaitWhileFunc;

    void Reset(std::function<bool()> condition);
    // An absent condition does not hold: the wait ends at the first check.
    bool keepWaiting() override;
};
