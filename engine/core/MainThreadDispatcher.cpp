#include "engine/core/MainThreadDispatcher.h"

#include <deque>
#include <mutex>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {
namespace {
struct Queue {
    std::mutex mutex;
    std::deque<std::function<void()>> actions;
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
    enqueue([o = std::move(objectName), m = std::move(method), a = std::move(argument)] { deliverNow(o, m, a); });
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
        n = q.actions.size();
    }
    for (size_t i = 0; i < n; ++i) {
        std::function<void()> action;
        {
            std::lock_guard lock(q.mutex);
            if (q.actions.empty()) break;
            action = std::move(q.actions.front());
            q.actions.pop_front();
        }
        if (action) action();
    }
}

size_t MainThreadDispatcher::pending() {
    auto& q = queue();
    std::lock_guard lock(q.mutex);
    return q.actions.size();
}

}  // namespace eng
