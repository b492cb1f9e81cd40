/*
 * Forwards each start to CoroutineHelper and keeps the returned handle, so that one call can later
 * stop them together. The starting methods pass through remember, and both stopping methods take
 * handles off the list before the helper stops them. Nothing here drops a handle when its sequence
 * ends by itself, so a long-lived group grows until it is stopped.
 */
#include "game/framework/CoroutineGroup.h"

#include <algorithm>

CoroutineGroup::CoroutineGroup(int capacity) {
    // The capacity is a reservation, not a limit. A negative value must not reach the cast, where
    // it would become a huge size.
    if (capacity > 0) mCoroutineList.reserve(static_cast<size_t>(capacity));
}

eng::CoroutineHandle CoroutineGroup::remember(eng::CoroutineHandle handle) {
    // An empty handle has nothing to stop, so it is returned to the caller but not stored.
    if (handle) mCoroutineList.push_back(handle);
    return handle;
}

eng::CoroutineHandle CoroutineGroup::StartCoroutine(eng::Coroutine sequence) {
    return remember(CoroutineHelper::StartCoroutine(std::move(sequence)));
}

eng::CoroutineHandle CoroutineGroup::DelayNextFrameInvoke(CoroutineHelper::Action action) {
    return remember(CoroutineHelper::DelayNextFrameInvoke(std::move(action)));
}

eng::CoroutineHandle CoroutineGroup::DelayInvoke(CoroutineHelper::Action action, float seconds,
                                                 bool ignoreTimeScale) {
    return remember(CoroutineHelper::DelayInvoke(std::move(action), seconds, ignoreTimeScale));
}

eng::CoroutineHandle CoroutineGroup::WaitUntil(CoroutineHelper::Condition condition,
                                               CoroutineHelper::Action action) {
    return remember(CoroutineHelper::WaitUntil(std::move(condition), std::move(action)));
}

eng::CoroutineHandle CoroutineGroup::WaitWhile(CoroutineHelper::Condition condition,
                                               CoroutineHelper::Action action) {
    return remember(CoroutineHelper::WaitWhile(std::move(condition), std::move(action)));
}

void CoroutineGroup::StopCoroutine(eng::CoroutineHandle handle) {
    auto it = std::find(mCoroutineList.begin(), mCoroutineList.end(), handle);
    // A handle this group does not hold skips the erase but is still stopped below.
    if (it != mCoroutineList.end()) mCoroutineList.erase(it);
    CoroutineHelper::StopCoroutine(handle);
}

void CoroutineGroup::StopAllCoroutines() {
    // Taken out first: a stopped sequence's cleanup may start new ones through this group.
    std::vector<eng::CoroutineHandle> handles;
    // Sequences started during the loop land in the emptied member list, so they survive this call
    // and remain remembered.
    handles.swap(mCoroutineList);
    for (eng::CoroutineHandle h : handles) CoroutineHelper::StopCoroutine(h);
}
