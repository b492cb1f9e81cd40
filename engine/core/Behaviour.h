#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/coroutine/Coroutine.h"

namespace eng {

class Collider2D;
struct Collision2D;

// A scripted component. The engine calls the hooks in the order of the frame: awake and onEnable
// synchronously inside instantiate / setActive(true), start before the first update, then
// update / lateUpdate every frame and fixedUpdate every physics step while active and enabled.
class Behaviour : public Component {
  public:
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Active in the hierarchy and enabled: the state in which hooks and coroutines run.
    bool isActiveAndEnabled() const { return activeEnabled_; }

    // Runs the body at once up to its first suspension; the coroutine belongs to this component and
    // is dropped when it is disabled, deactivated or destroyed.
    CoroutineHandle startCoroutine(Coroutine coroutine);
    // Like startCoroutine, but the coroutine lives with the object: disabling only this component
    // leaves it running (and it may be started while the component is disabled); deactivating or
    // destroying the object, or stopAllCoroutines, drops it.
    CoroutineHandle startObjectCoroutine(Coroutine coroutine);
    void stopCoroutine(CoroutineHandle handle);
    void stopAllCoroutines();

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter2D(Collider2D&) {}
    virtual void onTriggerExit2D(Collider2D&) {}
    virtual void onCollisionEnter2D(Collision2D&) {}
    virtual void onApplicationPause(bool) {}
    virtual void onApplicationQuit() {}
    // A text message addressed to this object by method name (native bridge); true when handled.
    virtual bool onMessage(std::string_view /*method*/, const std::string& /*argument*/) { return false; }

  protected:
    Behaviour() = default;

  private:
    friend class GameObject;
    friend class Engine;
    void stopComponentCoroutines();
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool activeEnabled_ = false;
    bool destroyedHookRun_ = false;
    bool buildPending_ = false;    // created inside an open build; wakes when it closes
    size_t behaviourIndex_ = 0;    // slot in the engine's update list
    uint32_t coroutineCount_ = 0;  // running coroutines owned by this component
    friend class CoroutineScheduler;
};

}  // namespace eng
