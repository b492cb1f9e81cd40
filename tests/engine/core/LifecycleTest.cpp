/*
 * Pins down the order in which the engine calls a component's hooks as objects are created,
 * switched on and off, destroyed and reloaded with scenes. A probe component appends its id and
 * the hook's name to one global log, which the tests compare with the expected sequence. Outside a
 * scene build, creation and activation call their hooks at once, while step() runs start, update
 * and the pending destruction. The log outlives each engine, so it has to be cleared before a test
 * relies on it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"

using namespace eng;

namespace {

std::vector<std::string> gLog;

class Probe : public Behaviour {
  public:
    std::string id;
    explicit Probe(std::string name) : id(std::move(name)) {}
    void awake() override { gLog.push_back(id + ".awake"); }
    void onEnable() override { gLog.push_back(id + ".enable"); }
    void start() override { gLog.push_back(id + ".start"); }
    void update() override { gLog.push_back(id + ".update"); }
    void onDisable() override { gLog.push_back(id + ".disable"); }
    void onDestroy() override { gLog.push_back(id + ".destroy"); }
};

class LifecycleTest : public ::testing::Test {
  protected:
    // The engine member is destroyed after the test body, so hooks run by that teardown can still
    // write to the log; clearing here drops them.
    void SetUp() override { gLog.clear(); }
    Engine engine;
};

}  // namespace

TEST_F(LifecycleTest, AwakeAndEnableRunInsideCreationAndStartBeforeFirstUpdate) {
    auto* go = GameObject::create("a");
    go->addComponent<Probe>("a");
    EXPECT_EQ(gLog, (std::vector<std::string>{"a.awake", "a.enable"}));
    engine.step(1 / 60.f);
    EXPECT_EQ(gLog, (std::vector<std::string>{"a.awake", "a.enable", "a.start", "a.update"}));
}

TEST_F(LifecycleTest, SceneBuildWakesInCreationOrderAfterTheBuilderSetFields) {
    // Copies value when it wakes, so the copy shows the order: 7 if the builder's write came
    // first, 0 if awake ran inside addComponent, -1 if it did not run.
    struct Holder : Behaviour {
        int value = 0;
        int seenAtAwake = -1;
        void awake() override { seenAtAwake = value; }
    };
    Ref<Holder> holder;
    engine.registerScene("S", [&] {
        auto* first = GameObject::create("first");
        first->addComponent<Probe>("first");
        auto* h = GameObject::create("holder")->addComponent<Holder>();
        h->value = 7;  // set after addComponent: awake must still see it
        holder = h;
        GameObject::create("second")->addComponent<Probe>("second");
        EXPECT_TRUE(gLog.empty()) << "nothing wakes while the scene is being built";
    });
    ASSERT_TRUE(engine.loadSceneNow("S"));
    EXPECT_EQ(gLog,
              (std::vector<std::string>{"first.awake", "first.enable", "second.awake", "second.enable"}));
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->seenAtAwake, 7);
    engine.step(0.016f);
    // The four wake entries fill indexes 0 to 3, so 4 and 5 are the first calls of the step: both
    // starts come before either update.
    EXPECT_EQ(gLog[4], "first.start");
    EXPECT_EQ(gLog[5], "second.start");
}

TEST_F(LifecycleTest, AncestorActivationDrivesEnableAndDisable) {
    auto* root = GameObject::create("root");
    auto* child = GameObject::create("child", &root->transform());
    root->setActive(false);
    // The child itself is active, but its root is not, which is enough to hold back awake and
    // enable until the root is switched on.
    child->addComponent<Probe>("c");
    EXPECT_TRUE(gLog.empty()) << "an inactive object does not wake";
    root->setActive(true);
    EXPECT_EQ(gLog, (std::vector<std::string>{"c.awake", "c.enable"}));
    gLog.clear();
    root->setActive(false);
    EXPECT_EQ(gLog, (std::vector<std::string>{"c.disable"}));
    engine.step(0.016f);
    EXPECT_EQ(gLog.size(), 1u) << "no start or update while inactive";
    gLog.clear();
    root->setActive(true);
    engine.step(0.016f);
    // No second awake, as that runs once. The start is still due because the earlier step came
    // while the object was inactive.
    EXPECT_EQ(gLog, (std::vector<std::string>{"c.enable", "c.start", "c.update"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    struct SelfDestroyer : Behaviour {
        int updates = 0;
        // Asks for its own object's removal while the frame is still updating it, so the disable
        // and destroy hooks must wait until the updates are done.
        void update() override {
            ++updates;
            GameObject::destroy(&gameObject());
        }
    };
    auto* go = GameObject::create("x");
    go->addComponent<Probe>("x");
    go->addComponent<SelfDestroyer>();
    // After the step the raw pointer dangles; the handle can still be asked whether the object
    // lives.
    Ref<GameObject> ref = go;
    gLog.clear();
    engine.step(0.016f);
    EXPECT_FALSE(ref) << "gone at the end of the frame";
    EXPECT_EQ(gLog, (std::vector<std::string>{"x.start", "x.update", "x.disable", "x.destroy"}));
}

TEST_F(LifecycleTest, SingleComponentDestroyAndDeactivationFromAwake) {
    struct OffInAwake : Behaviour {
        void awake() override { gameObject().setActive(false); }
    };
    auto* go = GameObject::create("y");
    // awake runs inside addComponent, so the object is already inactive when the call returns.
    go->addComponent<OffInAwake>();
    EXPECT_FALSE(go->activeSelf());
    go->setActive(true);
    auto* p = go->addComponent<Probe>("p");
    // Destroyed before its first frame, the probe gets disable and destroy but no start or update.
    // The object and its other component stay.
    GameObject::destroy(p);
    engine.step(0.016f);
    EXPECT_EQ(go->getComponent<Probe>(), nullptr);
    EXPECT_NE(go->getComponent<OffInAwake>(), nullptr);
    EXPECT_EQ(gLog, (std::vector<std::string>{"p.awake", "p.enable", "p.disable", "p.destroy"}));
}

TEST_F(LifecycleTest, RefReadsEmptyAfterDestroyAndStoredCallbackDoesNothing) {
    struct Counter : Behaviour {
        int hits = 0;
    };
    auto* go = GameObject::create("t");
    Ref<Counter> ref = go->addComponent<Counter>();
    int calls = 0;
    // Holds the handle by value and asks it again on each call, as a callback stored for later
    // must.
    auto callback = [ref, &calls] {
        if (Counter* c = ref.get()) {
            ++c->hits;
            ++calls;
        }
    };
    callback();
    EXPECT_EQ(calls, 1);
    GameObject::destroy(go);
    engine.step(0.016f);
    EXPECT_FALSE(ref);
    // A new object may reuse the slot; the old handle must still read empty.
    auto* other = GameObject::create("u");
    // The same component type on purpose: a handle that went by slot alone would find this one and
    // raise calls to 2.
    other->addComponent<Counter>();
    callback();
    EXPECT_EQ(calls, 1);
}

TEST_F(LifecycleTest, SceneReloadKeepsPersistentObjectsAndRebuildsTheRest) {
    struct State : Behaviour {
        int n = 0;
    };
    int builds = 0;
    engine.registerScene("Game", [&] {
        ++builds;
        GameObject::create("level")->addComponent<Probe>("level");
    });
    auto* keep = GameObject::create("keeper");
    Ref<State> state = keep->addComponent<State>();
    GameObject::dontDestroyOnLoad(keep);
    ASSERT_TRUE(engine.loadSceneNow("Game"));
    Ref<GameObject> level = GameObject::find("level");
    ASSERT_TRUE(level);
    state->n = 5;
    engine.step(0.016f);
    gLog.clear();
    // Unlike loadSceneNow, this waits for the step, so the old level is still there when the frame
    // begins.
    engine.requestSceneLoad("Game");
    engine.step(0.016f);
    EXPECT_FALSE(level) << "the old scene's objects are destroyed";
    EXPECT_NE(GameObject::find("level"), nullptr);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->n, 5);
    EXPECT_EQ(builds, 2);
    // The old level updates once more in the frame of the request, then unloads with its hooks.
    EXPECT_EQ(gLog, (std::vector<std::string>{"level.update", "level.disable", "level.destroy", "level.awake",
                                              "level.enable"}));
    EXPECT_FALSE(engine.loadSceneNow("NoSuchScene"));
    EXPECT_NE(GameObject::find("level"), nullptr) << "an unknown scene changes nothing";
}

TEST(EngineTeardown, ObjectsMadeByHooksDuringTeardownAreDestroyedWithTheirHooksToo) {
    // Creates an object while the engine is being torn down, so one pass over the objects known at
    // the start would miss it.
    struct Spawner : Behaviour {
        void onDestroy() override {
            gLog.push_back("spawner.destroy");
            GameObject::create("late")->addComponent<Probe>("late");
        }
    };
    gLog.clear();
    {
        // The inner scope ends the engine without a single step. Its destructor does the work
        // under test, and the global log can be read afterwards.
        Engine engine;
        auto* go = GameObject::create("keeper");
        go->addComponent<Spawner>();
        // Being kept across scene loads does not spare the object from teardown.
        GameObject::dontDestroyOnLoad(go);
        EXPECT_TRUE(Application::isPlaying());
    }
    EXPECT_EQ(gLog, (std::vector<std::string>{"spawner.destroy", "late.awake", "late.enable", "late.disable",
                                              "late.destroy"}));
}
