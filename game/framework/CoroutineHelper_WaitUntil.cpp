/*
 * Evaluates a stored predicate at each check and waits while it returns false.
 */
#include "game/framework/CoroutineHelper_WaitUntil.h"

void CoroutineHelper_WaitUntil::Reset(std::function<bool()> condition) {
    mWaitUntilFunc = std::move(condition);
}

bool CoroutineHelper_WaitUntil::keepWaiting() {
    return mWaitUntilFunc && !mWaitUntilFunc();
}
