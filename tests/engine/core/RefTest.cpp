/*
 * Checks that reaching through an empty handle ends a debug build with a message naming the
 * operator, for a handle never set and for one whose object was destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

using namespace eng;

TEST(RefTest, ReachingThroughAnEmptyHandleStopsWithItsNameInDebugBuilds) {
#ifdef NDEBUG
    GTEST_SKIP() << "checked in debug builds only";
#else
    // This style runs each death test in a freshly started process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            Engine engine;
            Ref<GameObject> never;
            never->setActive(false);
        },
        "Ref<eng::GameObject>: '->' on an empty handle");
    EXPECT_DEATH(
        {
            Engine engine;
            GameObject* go = GameObject::create("Gone");
            Ref<GameObject> gone(go);
            GameObject::destroy(go);
            engine.step(0.02f);
            (*gone).setActive(false);
        },
        "'\\*' on an empty handle");
#endif
}
