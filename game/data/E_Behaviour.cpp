#include "game/data/E_Behaviour.h"

#include <utility>

eng::CoroutineHandle E_Behaviour::delayFunction(float time, std::function<void()> action) {
    return startObjectCoroutine(delayThenRun(time, std::move(action)));
}

eng::Coroutine E_Behaviour::delayThenRun(float time, std::function<void()> action) {
    const eng::WaitForSeconds wait{time};
    co_await wait;
    if (action) action();
}
