/*
 * Covers building object trees from registered templates, what lookups return for unknown paths,
 * and the delivery of messages queued on another thread. Two small components record what reached
 * them. Queued messages and actions wait until step() runs, so the tests look at the receiver
 * before and after a frame.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Resources.h"

using namespace eng;

namespace {
struct Marker : Behaviour {
    int value = 0;
    bool awoke = false;
    void awake() override { awoke = true; }
};
struct Receiver : Behaviour {
    std::vector<std::string> got;
    // Returning false tells the caller that the method is unknown here. The name is matched letter
    // by letter, so senders must use this same spelling.
    bool onMessage(std::string_view method, const std::string& arg) override {
        if (method != "recieve") return false;
        got.push_back(arg);
        return true;
    }
};
}  // namespace

TEST(Resources, TemplateInstantiatedTwiceGivesIndependentTrees) {
    Engine engine;
    // The function runs anew for each instantiate call, so each tree gets its own Marker starting
    // at 3.
    Resources::registerTemplate("Test/Thing", [](Transform* parent) {
        auto* root = GameObject::create("Thing", parent);
        GameObject::create("Child", &root->transform())->addComponent<Marker>()->value = 3;
        return root;
    });
    GameObject* a = Resources::instantiate("Test/Thing");
    GameObject* b = Resources::instantiate("Test/Thing");
    ASSERT_TRUE(a && b);
    ASSERT_NE(a, b);
    auto* ma = a->transform().find("Child")->gameObject().getComponent<Marker>();
    auto* mb = b->transform().find("Child")->gameObject().getComponent<Marker>();
    ASSERT_TRUE(ma && mb);
    EXPECT_TRUE(ma->awoke);
    ma->value = 9;
    EXPECT_EQ(mb->value, 3);
    a->transform().setPosition({4, 0, 0});
    EXPECT_EQ(b->transform().position().x, 0.f);
}

TEST(Resources, UnknownPathsGiveEmptyOrPlaceholderResults) {
    Engine engine;
    EXPECT_EQ(Resources::instantiate("Nope/Missing"), nullptr);
    EXPECT_FALSE(Resources::loadText("Nope/Text").has_value());
    // A missing sprite still gives an object, marked as a placeholder, whereas a missing sound
    // gives null.
    SpritePtr s = Resources::loadSprite("Nope/Sprite");
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->placeholder);
    EXPECT_EQ(Resources::loadAudioClip("Nope/Sound"), nullptr);
    Resources::registerText("Greeting", "hi");
    EXPECT_EQ(*Resources::loadText("Greeting"), "hi");
}

TEST(Messages, QueuedFromAnotherThreadAreDeliveredOnTheMainThreadInOrder) {
    Engine engine;
    auto* go = GameObject::create("ZunReceive");
    Ref<Receiver> r = go->addComponent<Receiver>();
    std::thread::id mainId = std::this_thread::get_id();
    std::vector<std::thread::id> ranOn;
    std::thread producer([&] {
        for (int i = 0; i < 50; ++i) MainThreadDispatcher::sendMessage("ZunReceive", "recieve", std::to_string(i));
        // The id is read when the action runs, not when it is queued, so it shows which thread ran
        // it.
        MainThreadDispatcher::enqueue([&] { ranOn.push_back(std::this_thread::get_id()); });
    });
    // Ends the producer before the frame, so all 50 messages and the action are queued when step()
    // runs.
    producer.join();
    EXPECT_TRUE(r->got.empty()) << "nothing is delivered before the frame";
    engine.step(0.016f);
    // Stops the test on a wrong count, since the loop below indexes 50 entries.
    ASSERT_EQ(r->got.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(r->got[i], std::to_string(i));
    ASSERT_EQ(ranOn.size(), 1u);
    EXPECT_EQ(ranOn[0], mainId);
    // Unknown object or method: dropped with a log line, no crash.
    MainThreadDispatcher::sendMessage("Nobody", "recieve", "x");
    MainThreadDispatcher::sendMessage("ZunReceive", "unknownMethod", "x");
    engine.step(0.016f);
    EXPECT_EQ(r->got.size(), 50u);
}
