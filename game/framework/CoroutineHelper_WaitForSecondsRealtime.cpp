/*
 * Times a delay on the unscaled clock, so changes of game speed do not stretch it.
 */
#include "game/framework/CoroutineHelper_WaitForSecondsRealtime.h"

#include "engine/core/Time.h"

void CoroutineHelper_WaitForSecondsRealtime::Reset(float seconds) {
    mBeginTime = eng::Time::unscaledTime();
    mWaitSecondsTime = seconds;
}

bool CoroutineHelper_WaitForSecondsRealtime::keepWaiting() {
    // Equality still waits: 2 seconds begun at 10 last through 12.
    return mWaitSecondsTime >= eng::Time::unscaledTime() - mBeginTime;
}

float CoroutineHelper_WaitForSecondsRealtime::overdue() const {
    return eng::Time::unscaledTime() - mBeginTime - mWaitSecondsTime;
}
