#pragma once
// Actions queued from any thread and run on the main thread at the start of the next frame, in the
// order they were queued. Native results (text messages to a named object) travel this way.
#include <functional>
#include <string>

#include "engine/core/EngineSystem.h"

namespace eng {

class MainThreadDispatcher final : public EngineSystem {
public:
    int order() const override { return -100; }
    void dispatch() override;

    // Thread-safe.
    static void enqueue(std::function<void()> action);
    // Thread-safe: delivers `argument` to the object named `objectName` by method name; the
    // object's behaviours are offered it in order until one handles it.
    static void sendMessage(std::string objectName, std::string method, std::string argument);
    // Main thread: delivers at once. False (with a log line) when nobody took it.
    static bool deliverNow(const std::string& objectName, const std::string& method, const std::string& argument);
    static size_t pending();
};

}  // namespace eng
