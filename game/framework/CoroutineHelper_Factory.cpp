/*
 * Allocates coroutine groups and pools and hands sole ownership to the caller.
 */
#include "game/framework/CoroutineHelper_Factory.h"

#include "game/framework/CoroutineGroup.h"
#include "game/framework/CoroutinePool.h"

std::unique_ptr<CoroutineGroup> CoroutineHelper_Factory::CreateCoroutineGroup(int capacity) {
    return std::unique_ptr<CoroutineGroup>(new CoroutineGroup(capacity));
}

std::unique_ptr<CoroutinePool> CoroutineHelper_Factory::CreateCoroutinePool(int poolSize,
                                                                            int waitQueueCapacity) {
    // The pool's constructor is private and open to this class as a friend, so std::make_unique
    // could not call it.
    return std::unique_ptr<CoroutinePool>(new CoroutinePool(poolSize, waitQueueCapacity));
}
