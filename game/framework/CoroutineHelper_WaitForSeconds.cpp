/*
 * Times a delay on the scaled game clock, starting from Reset.
 */
#include "game/framework/CoroutineHelper_WaitForSeconds.h"

#include "engine/core/Time.h"

void CoroutineHelper_WaitForSeconds::Reset(float seconds) {
    mBeginTime = eng::Time::time();
    mWaitSecondsTime = seconds;
}

bool CoroutineHelper_WaitForSeconds::keepWaiting() {
    // Equality still waits: 2 seconds begun at 10 last through 12.
    return mWaitSecondsTime >= eng::Time::time() - mBeginTime;
}

float CoroutineHelper_WaitForSeconds::overdue() const {
    return eng::Time::time() - mBeginTime - mWaitSecondsTime;
}
