#pragma once
// Sequences started through CoroutineHelper and remembered together, so they can be stopped at once.
#include <vector>

#include "game/framework/CoroutineHelper.h"

class CoroutineGroup {
  public:
    eng::CoroutineHandle StartCoroutine(eng::Coroutine sequence);
    eng::CoroutineHandle DelayNextFrameInvoke(CoroutineHelper::Action action);
    eng::CoroutineHandle DelayInvoke(CoroutineHelper::Action action, float seconds,
                                     bool ignoreTimeScale = false);
    eng::CoroutineHandle WaitUntil(CoroutineHelper::Condition condition, CoroutineHelper::Action action);
    eng::CoroutineHandle WaitWhile(CoroutineHelper::Condition condition, CoroutineHelper::Action action);
    void StopCoroutine(eng::CoroutineHandle handle);
    // Stops every remembered sequence in start order, then forgets them.
    void StopAllCoroutines();
    // Remembered handles (a sequence that ended by itself stays remembered until stopped).
    int CoroutineCount() const { return static_cast<int>(mCoroutineList.size()); }

  private:
    friend class CoroutineHelper_Factory;
    explicit CoroutineGroup(int capacity);
    eng::CoroutineHandle remember(eng::CoroutineHandle handle);

    std::vector<eng::CoroutineHandle> mCoroutineList;
};
