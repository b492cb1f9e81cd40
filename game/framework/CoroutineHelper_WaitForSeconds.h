#pragma once
// A pooled game-time (scaled) delay. Done on the first check at which more than mWaitSecondsTime seconds have
// passed since Reset.
#include "engine/coroutine/Coroutine.h"

class CoroutineHelper_WaitForSeconds : public eng::CustomYieldInstruction {
  public:
    float mBeginTime = 0;
    float mWaitSecondsTime = 0;

    void Reset(float seconds);
    bool keepWaiting() override;
    float overdue() const override;
};
