#include "engine/core/MainThreadDispatcher.h"

#include <mutex>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {
namespace {
struct Queue {
    std::mutex mutex;
    // Run from `head` on; a vector keeps its room once grown, so a steady flow of actions (native
    // answers) allocates nothing, where a deque takes and frees a block every few actions.
    std::vector<std::function<void()>> actions;
    size_t head = 0;
};
Queue& queue() {
    static Queue q;
    return q;
}
}  // namespace

void MainThreadDispatcher::enqueue(std::function<void()> action) {
    auto& q = queue();
    std::lock_guard lock(q.mutex);
    q.actions.push_back(std::move(action));
}

void MainThreadDispatcher::sendMessage(std::string objectName, std::string method, std::string argument) {
    enqueue(
        [o = std::move(objectName), m = std::move(method), a = std::move(argument)] { deliverNow(o, m, a); });
}

bool MainThreadDispatcher::deliverNow(const std::string& objectName, const std::string& method,
                                      const std::string& argument) {
    GameObject* target = nullptr;
    Engine::get().forEachObject([&](GameObject& go) {
        if (!target && go.name() == objectName) target = &go;
    });
    if (!target) {
        QC_LOG_WARN("Message '{}' dropped: no object named '{}'", method, objectName);
        return false;
    }
    for (size_t i = 0; i < target->components().size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(target->components()[i].get());
        if (b && !b->pendingDestroy() && b->onMessage(method, argument)) return true;
    }
    QC_LOG_WARN("Message '{}' dropped: '{}' has no handler for it", method, objectName);
    return false;
}

void MainThreadDispatcher::dispatch() {
    auto& q = queue();
    // Run what was queued before this frame; actions queued while running wait for the next one.
    size_t n;
    {
        std::lock_guard lock(q.mutex);
        n = q.actions.size() - q.head;
    }
    for (size_t i = 0; i < n; ++i) {
        std::function<void()> action;
        {
            std::lock_guard lock(q.mutex);
            if (q.head == q.actions.size()) break;
            action = std::move(q.actions[q.head++]);
        }
        if (action) action();
    }
    std::lock_guard lock(q.mutex);
    q.actions.erase(q.actions.begin(), q.actions.begin() + static_cast<std::ptrdiff_t>(q.head));
    q.head = 0;
}

size_t MainThreadDispatcher::pending() {
    auto& q = queue();
    std::lock_guard lock(q.mutex);
    return q.actions.size() - q.head;
}

}  // namespace eng
