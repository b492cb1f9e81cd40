/*
 * Evaluates a stored predicate at each check and waits while it returns true.
 */
#include "game/framework/CoroutineHelper_WaitWhile.h"

void CoroutineHelper_WaitWhile::Reset(std::function<bool()> condition) {
    mWaitWhileFunc = std::move(condition);
}

bool CoroutineHelper_WaitWhile::keepWaiting() {
    return mWaitWhileFunc && mWaitWhileFunc();
}
