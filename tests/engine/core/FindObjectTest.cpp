/*
 * Checks the lookup of components by type: which ones count as active, what destruction does to
 * the result before and after the frame ends, and what comes back without an engine.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/FindObject.h"
#include "engine/core/GameObject.h"

namespace {

struct Marker final : eng::Behaviour {};
struct Other final : eng::Behaviour {};

TEST(FindObjectTest, FindsLiveComponentsActiveOnesUnlessAskedOtherwise) {
    eng::Engine engine;
    EXPECT_EQ(eng::findObjectOfType<Marker>(), nullptr);

    eng::GameObject* parent = eng::GameObject::create("Parent");
    eng::GameObject* child = eng::GameObject::create("Child", &parent->transform());
    // This marker's own object stays active; switching off its parent is what hides it from the
    // default search.
    auto* hidden = child->addComponent<Marker>();
    eng::GameObject::create("Plain")->addComponent<Other>();
    parent->setActive(false);
    EXPECT_EQ(eng::findObjectOfType<Marker>(), nullptr) << "inactive in the hierarchy";
    EXPECT_EQ(eng::findObjectOfType<Marker>(true), hidden);

    auto* visible = eng::GameObject::create("Visible")->addComponent<Marker>();
    EXPECT_EQ(eng::findObjectOfType<Marker>(), visible);
    std::vector<Marker*> all;
    eng::findObjectsOfType(all, true);
    EXPECT_EQ(all.size(), 2u);

    // Destroyed ones are gone at once, before the end-of-frame flush.
    eng::GameObject::destroy(visible);
    EXPECT_EQ(eng::findObjectOfType<Marker>(), nullptr);
    eng::GameObject::destroy(static_cast<eng::Component*>(hidden));
    EXPECT_EQ(eng::findObjectOfType<Marker>(true), nullptr);
    // Runs the end-of-frame flush, after which the lookup must give the same answer as before it.
    engine.step(1 / 60.f);
    EXPECT_EQ(eng::findObjectOfType<Marker>(true), nullptr);
}

// No Engine exists here, since the one in the test above was local to it.
TEST(FindObjectTest, NothingWithoutAnEngine) {
    EXPECT_EQ(eng::findObjectOfType<Marker>(true), nullptr);
}

}  // namespace
