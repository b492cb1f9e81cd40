/*
 * Checks when a call handed to E_Behaviour::delayFunction runs and what cancels it. Each test
 * steps the engine by hand in slices of 0.02 s and counts the calls, so timing does not depend on
 * the real clock.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/data/E_Behaviour.h"

namespace {

class Delayed : public E_Behaviour {};

class E_BehaviourTest : public ::testing::Test {
  protected:
    // Members are initialised in this order, and the object and component need a live engine, so
    // engine must stay first.
    eng::Engine engine;
    eng::GameObject* object = eng::GameObject::create("delayed");
    Delayed* component = object->addComponent<Delayed>();
    int calls = 0;
};

}  // namespace

TEST_F(E_BehaviourTest, DelayedCallRunsOnceAfterItsGameTime) {
    component->delayFunction(0.5f, [this] { ++calls; });
    engine.run(24, 0.02f);  // 0.48 s
    EXPECT_EQ(calls, 0);
    // Now 29 steps, 0.58 s, have passed the 0.5 s delay; the 50 steps after that would expose a
    // repeating call.
    engine.run(5, 0.02f);
    EXPECT_EQ(calls, 1);
    engine.run(50, 0.02f);
    EXPECT_EQ(calls, 1);
}

TEST_F(E_BehaviourTest, DelayedCallWaitsWhileGameTimeStands) {
    component->delayFunction(0.1f, [this] { ++calls; });
    engine.setTimeScale(0.f);
    // At normal scale these 30 steps would be 0.6 s, six times the delay.
    engine.run(30, 0.02f);
    EXPECT_EQ(calls, 0);
    engine.setTimeScale(1.f);
    engine.run(10, 0.02f);
    EXPECT_EQ(calls, 1);
}

TEST_F(E_BehaviourTest, DelayedCallIsDroppedWhenTheObjectIsDeactivatedOrStopped) {
    component->delayFunction(0.1f, [this] { ++calls; });
    object->setActive(false);
    engine.run(10, 0.02f);
    object->setActive(true);
    engine.run(10, 0.02f);
    EXPECT_EQ(calls, 0);

    const eng::CoroutineHandle handle = component->delayFunction(0.1f, [this] { ++calls; });
    component->stopCoroutine(handle);
    engine.run(10, 0.02f);
    EXPECT_EQ(calls, 0);
}

TEST_F(E_BehaviourTest, DelayedCallOutlivesADisabledComponentButNotItsObject) {
    component->delayFunction(0.1f, [this] { ++calls; });
    component->setEnabled(false);
    engine.run(10, 0.02f);
    EXPECT_EQ(calls, 1) << "disabling only the component keeps the call";
    component->delayFunction(0.1f, [this] { ++calls; });
    engine.run(10, 0.02f);
    EXPECT_EQ(calls, 2) << "a disabled component on an active object may still delay a call";

    // Calls that must be dropped add 10, so one that slips through stands out from the expected
    // count of 2.
    component->delayFunction(0.1f, [this] { calls += 10; });
    object->setActive(false);
    object->setActive(true);
    engine.run(10, 0.02f);
    EXPECT_EQ(calls, 2) << "the object's deactivation drops a disabled component's calls";

    component->setEnabled(true);
    component->delayFunction(0.1f, [this] { calls += 10; });
    component->stopAllCoroutines();
    component->delayFunction(0.1f, [this] { calls += 10; });
    eng::GameObject::destroy(object);
    engine.run(10, 0.02f);
    EXPECT_EQ(calls, 2) << "stopped, or destroyed with its object";
}
