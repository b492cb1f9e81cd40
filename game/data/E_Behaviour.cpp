#include "game/data/E_Behaviour.h"

#include <utility>
#include <vector>

eng::CoroutineHandle E_Behaviour::delayFunction(float time, std::function<void()> action) {
    return startObjectCoroutine(delayThenRun(time, std::move(action)));
}

void E_Behaviour::reserveDelays(std::size_t count) {
    // Built and dropped unstarted: each frame goes back to the pool's free list for its size.
    std::vector<eng::Coroutine> frames;
    frames.reserve(count);
    for (std::size_t i = 0; i < count; ++i) frames.push_back(delayThenRun(0.f, {}));
}

eng::Coroutine E_Behaviour::delayThenRun(float time, std::function<void()> action) {
    const eng::WaitForSeconds wait{time};
    co_await wait;
    if (action) action();
}
