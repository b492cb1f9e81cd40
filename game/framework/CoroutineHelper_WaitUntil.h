#pragma once
// A pooled wait that ends once its condition holds.
#include <functional>

#include "engine/coroutine/Coroutine.h"

class CoroutineHelper_WaitUntil : public eng::CustomYieldInstruction {
  public:
    std::function<bool()> mWaitUntilFunc;

    void Reset(std::function<bool()> condition);
    // An absent condition ends the wait at the first check.
    bool keepWaiting() override;
};
