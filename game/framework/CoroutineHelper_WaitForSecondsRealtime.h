#pragma once
// A pooled real-time (unscaled) delay. Done on the first check at which more than mWaitSecondsTime seconds
// have passed since Reset.
#include "engine/coroutine/Coroutine.h"

class CoroutineHelper_WaitForSecondsRealtime : public eng::CustomYieldInstruction {
  public:
    float mBeginTime = 0;
    float mWaitSecondsTime = 0;

    void Reset(float seconds);
    bool keepWaiting() override;
    float overdue() const override;
};
