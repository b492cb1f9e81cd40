#pragma once
// The only way to make sequence groups and sequence pools.
#include <memory>

class CoroutineGroup;
class CoroutinePool;

class CoroutineHelper_Factory {
  public:
    std::unique_ptr<CoroutineGroup> CreateCoroutineGroup(int capacity);
    // The pool still needs Initialization before its slots run.
    std::unique_ptr<CoroutinePool> CreateCoroutinePool(int poolSize, int waitQueueCapacity);
};
