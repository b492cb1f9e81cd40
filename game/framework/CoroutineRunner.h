#pragma once
// The hidden component that owns the sequences started through CoroutineHelper. It sits on the
// persistent object "[CoroutineRunner]", so those sequences survive scene changes.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class CoroutineRunner : public eng::Behaviour {
  public:
    static constexpr const char* kObjectName = "[CoroutineRunner]";

    // Creates the runner object on first use while the application runs; nullptr otherwise.
    static CoroutineRunner* Instance();

    // Starts a sequence owned by the runner. It works inside an open build too (the runner may not
    // have woken yet); the body runs at once up to its first wait.
    eng::CoroutineHandle run(eng::Coroutine sequence);
    void stop(eng::CoroutineHandle handle);

  private:
    static inline eng::Ref<CoroutineRunner> mInstance;
};
