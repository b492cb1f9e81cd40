/*
 * Tests the event bus that carries typed client events from senders to registered listeners,
 * newest listener first. The bus is a global object built on first access and released after each
 * fixture test, so listeners registered by one test do not reach the next. Small probe listeners
 * write their names to a shared journal, and comparing the journal with the expected names checks
 * both who was called and in what order. The hardest part is changing the list while it is being
 * walked: listeners are added, removed and sent further events from inside a call. The names of
 * the event types are checked separately, as a fixed table.
 */
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "engine/core/Engine.h"
#include "game/framework/EventManager.h"
#include "game/framework/GlobalObjectManager.h"

namespace {

// A plain listener that records its calls in a shared journal and may run an action inside them.
struct Probe : IClientEventListener {
    std::string name;
    std::vector<std::string>* journal;
    // Runs after the name has been written, so a listener that removes itself or others in its
    // call is still in the journal.
    std::function<void()> onCall;
    Probe(std::string n, std::vector<std::string>& j) : name(std::move(n)), journal(&j) {}
    void OnClientEventHandler(ClientEventType, ClientEventParams) override {
        journal->push_back(name);
        if (onCall) onCall();
    }
};

// A scene component listener, registered for its lifetime.
struct BannerCanvas : eng::Behaviour, IClientEventListener {
    // Counts the calls, which shows whether a listener registered twice is called twice.
    int shown = 0;
    void awake() override {
        // Registering on waking and unregistering in onDestroy ties the bus entry to the life of
        // the component. Any other registration by a test is a duplicate while the component
        // lives.
        GlobalObject<EventManager>::Instance().RegisterClientEventListener(ClientEventType::OpenBanner, this);
    }
    void onDestroy() override {
        GlobalObject<EventManager>::Instance().UnRegisterClientEventListener(ClientEventType::OpenBanner,
                                                                             this);
    }
    void OnClientEventHandler(ClientEventType, ClientEventParams) override { ++shown; }
};

class EventManagerTest : public ::testing::Test {
  protected:
    eng::Engine engine;
    std::vector<std::string> journal;
    // Fetches the bus anew on each call. After a Release the old object is gone and the next call
    // builds another, so the reference must not be kept across one.
    EventManager& bus() { return GlobalObject<EventManager>::Instance(); }
    void TearDown() override { GlobalObjectManager::Release(); }  // every test starts with a fresh bus
};

}  // namespace

// The values and names are the bus's contract: senders and listeners agree on the number, log lines
// print the name.
TEST(ClientEventTypeNames, EveryValueFrom0To43HasItsNameAndNothingElseDoes) {
    // The position in this table is the event's number. A name put in the middle would shift all
    // those after it, and the unusual spellings are part of what is compared.
    const char* const names[] = {
        "OpenBigNative",
        "OpenBanner",
        "HidenBigNative",
        "HiddenBanner",
        "OpenEmailPanel",
        "Skip",
        "ShowHelperPanel",
        "OpenUserAgreementPanel",
        "ShowTip",
        "OpenPrivacyPolicyPanel",
        "ShowNotEnoughMoneyPanel",
        "OpenSettingPanel",
        "ShowSettingBtn",
        "OpenRewardVideo",
        "HidenSetingBtn",
        "OpenInters",
        "ReturnGame",
        "SetTimer",
        "PauseGame",
        "StopShowBanner",
        "RewardTimer",
        "SelectVideo",
        "SelectNoVideo",
        "OpenSound",
        "CloseSound",
        "HiddenStarterPanckagePanel",
        "HiddenClaimBtn",
        "ShowStarterPackagePanel",
        "GameStart",
        "ShowSkinPanel",
        "ChangeSprite",
        "ReplayGame",
        "ShowBtnGroup",
        "RefeshProp",
        "AutoStart",
        "HiddenIcon",
        "HiddenNativeLucency",
        "OpenIcon",
        "ShowNativeLucency",
        "GameClose",
        "ShowRewardContent",
        "StartShowInters",
        "EndShowInters",
        "StopAnimation",
    };
    // Ties the table to the enum's count, so a new event type does not compile here until its name
    // is added.
    static_assert(std::size(names) == kClientEventTypeCount);
    for (int32_t v = 0; v < kClientEventTypeCount; ++v)
        EXPECT_EQ(clientEventTypeName(static_cast<ClientEventType>(v)), names[v]) << v;
    // The two values just outside the range, -1 and the count itself, have to give the fallback
    // name.
    for (int32_t v : {-1, kClientEventTypeCount})
        EXPECT_EQ(clientEventTypeName(static_cast<ClientEventType>(v)), "Unknown") << v;
}

TEST_F(EventManagerTest, TheBusIsBuiltOnceOnFirstAccessAndAfreshAfterRelease) {
    EventManager* first = &bus();
    EXPECT_EQ(first, &bus());
    EXPECT_EQ(GlobalObjectManager::RetainedObjectCount(), 1u);
    Probe a("A", journal);
    bus().RegisterClientEventListener(ClientEventType::GameStart, &a);
    GlobalObjectManager::Release();
    // Asked before bus() is used again, because that very call builds a new instance.
    EXPECT_FALSE(GlobalObject<EventManager>::HasInstance());
    EXPECT_FALSE(bus().HasList(ClientEventType::GameStart)) << "a fresh bus knows no listener";
}

TEST_F(EventManagerTest, DispatchCallsTheNewestListenerFirstWithTheSamePayload) {
    Probe a("A", journal), b("B", journal), c("C", journal);
    std::vector<const ClientEventParam*> seen;
    struct Reader : IClientEventListener {
        std::vector<const ClientEventParam*>* seen;
        // Keeps the address of the payload and not its contents, so the comparison below shows
        // that each listener is handed the sender's own array.
        void OnClientEventHandler(ClientEventType, ClientEventParams p) override {
            seen->push_back(p.data());
        }
    } r1, r2;
    r1.seen = r2.seen = &seen;
    for (IClientEventListener* l : std::vector<IClientEventListener*>{&a, &r1, &b, &r2, &c})
        bus().RegisterClientEventListener(ClientEventType::StartShowInters, l);
    const ClientEventParam payload[] = {int32_t{7}, 0.715f, std::string("01:05")};
    bus().DispatchClientEvent(ClientEventType::StartShowInters, payload);
    // The two readers, registered in between, do not write to the journal, so only the three
    // probes appear, last registered first.
    EXPECT_EQ(journal, (std::vector<std::string>{"C", "B", "A"}));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], payload);
    EXPECT_EQ(seen[1], payload);
    // Typed access gives a pointer to the element, or null when the type does not match or the
    // index is past the end. Listeners can thus test a parameter before using it.
    EXPECT_EQ(*clientEventParam<int32_t>(payload, 0), 7);
    EXPECT_EQ(clientEventParam<int32_t>(payload, 1), nullptr) << "element 1 is a float";
    EXPECT_EQ(clientEventParam<std::string>(payload, 3), nullptr) << "no element 3";
}

TEST_F(EventManagerTest, ADuplicateRegistrationLogsOnceAndIsCalledOnce) {
    auto* canvas = eng::GameObject::create("UiCanvas_Banner")->addComponent<BannerCanvas>();
    // Opened after the component has registered itself in awake, so the only message it can catch
    // is the one about the second registration.
    LogCapture log;
    bus().RegisterClientEventListener(ClientEventType::OpenBanner, canvas);
    EXPECT_EQ(bus().ListenerCount(ClientEventType::OpenBanner), 1u);
    ASSERT_EQ(log.count("has been registered for Client Event("), 1);
    // The message is checked in two parts, object name and type name, so that whatever stands
    // before BannerCanvas in the type name does not matter.
    EXPECT_TRUE(log.contains("The listener(UiCanvas_Banner (")) << log.lines().back();
    EXPECT_TRUE(log.contains("BannerCanvas)) has been registered for Client Event(OpenBanner)."))
        << log.lines().back();
    bus().DispatchClientEvent(ClientEventType::OpenBanner);
    EXPECT_EQ(canvas->shown, 1);
}

TEST_F(EventManagerTest, UnregisteringOneTypeLeavesTheOthersAndUnknownRemovalsAreSilent) {
    Probe a("A", journal);
    bus().RegisterClientEventListener(ClientEventType::OpenBanner, &a);
    bus().RegisterClientEventListener(ClientEventType::HiddenBanner, &a);
    bus().UnRegisterClientEventListener(ClientEventType::OpenBanner, &a);
    bus().DispatchClientEvent(ClientEventType::OpenBanner);
    bus().DispatchClientEvent(ClientEventType::HiddenBanner);
    EXPECT_EQ(journal, (std::vector<std::string>{"A"}));
    // HasList tells whether a list was ever made for the type, not whether anyone is in it;
    // ListenerCount answers the second question.
    EXPECT_TRUE(bus().HasList(ClientEventType::OpenBanner)) << "an emptied list stays in the map";

    LogCapture log;
    Probe stranger("S", journal);
    // Two kinds of needless removal: a listener missing from an existing list, and a type that has
    // no list at all. Neither may log anything.
    bus().UnRegisterClientEventListener(ClientEventType::HiddenBanner, &stranger);
    bus().UnRegisterClientEventListener(ClientEventType::Skip, &a);  // nobody ever registered for Skip
    bus().DispatchClientEvent(ClientEventType::Skip);
    bus().DispatchClientEvent(ClientEventType::OpenBanner);
    EXPECT_TRUE(log.lines().empty());
    // Still the single entry from before: the two sends above found no one to call.
    EXPECT_EQ(journal.size(), 1u);
}

TEST_F(EventManagerTest, AComponentListenerLeavesTheBusWithItsObject) {
    auto* go = eng::GameObject::create("UiCanvas_Banner");
    go->addComponent<BannerCanvas>();
    eng::GameObject::destroy(go);
    // The step lets the destruction run its course, including onDestroy, which takes the listener
    // off the bus.
    engine.step(1 / 60.f);
    EXPECT_EQ(bus().ListenerCount(ClientEventType::OpenBanner), 0u);
    bus().DispatchClientEvent(ClientEventType::OpenBanner);  // nothing left to call
}

TEST_F(EventManagerTest, AListenerDestroyedWithoutUnregisteringIsNeverCalled) {
    struct Forgetful : eng::Behaviour, IClientEventListener {
        // Points to a counter in the test, because the component itself no longer exists when the
        // count is read.
        int* calls;
        void OnClientEventHandler(ClientEventType, ClientEventParams) override { ++*calls; }
    };
    int calls = 0;
    auto* go = eng::GameObject::create("Forgetful");
    auto* f = go->addComponent<Forgetful>();
    f->calls = &calls;
    bus().RegisterClientEventListener(ClientEventType::GameClose, f);
    eng::GameObject::destroy(go);
    engine.step(1 / 60.f);
    // Nothing has unregistered the listener, so the bus has to notice by itself that the component
    // is gone. The entry must neither be called nor still be counted afterwards.
    bus().DispatchClientEvent(ClientEventType::GameClose);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(bus().ListenerCount(ClientEventType::GameClose), 0u);
}

// Listeners A, B, C, D registered in that order are called D, C, B, A. The caller named first removes
// the listeners named second during its call; every listener not removed must run exactly once, and a
// removed one must not run after its removal.
struct RemovalCase {
    // The text describes the case in failure messages; calls is the expected journal of the first
    // dispatch, the one in which the removal happens.
    const char* what;
    const char* remover;
    std::vector<std::string> removed;
    std::vector<std::string> calls;
};

// Adds the case parameter to the bus fixture, so that each removal case runs as a test of its own
// with a fresh bus.
class RemovalDuringDispatch : public EventManagerTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(RemovalDuringDispatch, SkipsOnlyTheRemovedAndCallsTheRestOnce) {
    const RemovalCase& c = GetParam();
    Probe a("A", journal), b("B", journal), cc("C", journal), d("D", journal);
    std::vector<Probe*> all{&a, &b, &cc, &d};
    for (Probe* p : all) bus().RegisterClientEventListener(ClientEventType::ReplayGame, p);
    Probe* remover = nullptr;
    // The remover is looked up by name and has to be one of the four probes; a case with another
    // name would leave the pointer null.
    for (Probe* p : all)
        if (p->name == c.remover) remover = p;
    // Captures by reference, which is fine because the callback runs only inside the dispatch
    // below. It takes the listeners off one by one in registration order, not in the order the
    // case lists them.
    remover->onCall = [&] {
        for (Probe* p : all)
            for (const std::string& r : c.removed)
                if (p->name == r) bus().UnRegisterClientEventListener(ClientEventType::ReplayGame, p);
    };
    bus().DispatchClientEvent(ClientEventType::ReplayGame);
    EXPECT_EQ(journal, c.calls) << c.what;
    // Counted after the dispatch has returned. When C removes B and A, this is 4 - 2 = 2.
    EXPECT_EQ(bus().ListenerCount(ClientEventType::ReplayGame), all.size() - c.removed.size());

    // Without this the remover would act again in the second dispatch, which is meant to show the
    // list at rest.
    remover->onCall = nullptr;
    journal.clear();
    bus().DispatchClientEvent(ClientEventType::ReplayGame);
    std::vector<std::string> next;
    // Builds the expected journal from the call order, newest first, without the removed names:
    // for B and A removed it is D, C.
    for (const char* name : {"D", "C", "B", "A"})
        if (std::find(c.removed.begin(), c.removed.end(), name) == c.removed.end()) next.push_back(name);
    EXPECT_EQ(journal, next) << c.what << ": the next dispatch sees the compacted list";
}

// The cases differ in where the removed listener stands relative to the one being called. Removing
// A or B from a later caller's turn must suppress a call still to come. Removing D during B's turn
// shifts the list under the walk, yet A must still get its one call. When C removes all four, D
// and C have already been called and nothing follows.
INSTANTIATE_TEST_SUITE_P(
    EventBus, RemovalDuringDispatch,
    ::testing::Values(RemovalCase{"a lower one not yet called", "D", {"A"}, {"D", "C", "B"}},
                      RemovalCase{"two lower ones", "C", {"B", "A"}, {"D", "C"}},
                      RemovalCase{"itself", "C", {"C"}, {"D", "C", "B", "A"}},
                      RemovalCase{"one already called", "B", {"D"}, {"D", "C", "B", "A"}},
                      RemovalCase{"everyone, itself included", "C", {"A", "B", "C", "D"}, {"D", "C"}}));

TEST_F(EventManagerTest, AListenerAddedDuringADispatchWaitsForTheNextSend) {
    Probe a("A", journal), b("B", journal), late("Late", journal);
    bus().RegisterClientEventListener(ClientEventType::GameStart, &a);
    bus().RegisterClientEventListener(ClientEventType::GameStart, &b);
    // Registered in the middle of B's call. As the newest listener it would be first in line, but
    // the running dispatch keeps to those it started with, and only the next one begins with it.
    b.onCall = [&] { bus().RegisterClientEventListener(ClientEventType::GameStart, &late); };
    bus().DispatchClientEvent(ClientEventType::GameStart);
    EXPECT_EQ(journal, (std::vector<std::string>{"B", "A"}));
    // Cleared so that B does not register the same listener a second time in the next dispatch.
    b.onCall = nullptr;
    journal.clear();
    bus().DispatchClientEvent(ClientEventType::GameStart);
    EXPECT_EQ(journal, (std::vector<std::string>{"Late", "B", "A"}));
}

TEST_F(EventManagerTest, RemovalInsideANestedDispatchIsSafeForBothLevels) {
    Probe a("A", journal), b("B", journal), x("X", journal), y("Y", journal);
    bus().RegisterClientEventListener(ClientEventType::GameStart, &a);
    bus().RegisterClientEventListener(ClientEventType::GameStart, &b);
    bus().RegisterClientEventListener(ClientEventType::AutoStart, &x);
    bus().RegisterClientEventListener(ClientEventType::AutoStart, &y);
    // B sends AutoStart; Y, inside that send, removes A (outer, not yet called) and X (inner, next).
    b.onCall = [&] { bus().DispatchClientEvent(ClientEventType::AutoStart); };
    // Runs two levels deep, while the walks over both lists are still open, and removes from each
    // the listener that would be called next.
    y.onCall = [&] {
        bus().UnRegisterClientEventListener(ClientEventType::GameStart, &a);
        bus().UnRegisterClientEventListener(ClientEventType::AutoStart, &x);
    };
    bus().DispatchClientEvent(ClientEventType::GameStart);
    // B is called first and sends the inner event, Y is called first there and removes X and A.
    // Both walks then have nobody left, so only two names are written.
    EXPECT_EQ(journal, (std::vector<std::string>{"B", "Y"}));
    // One listener remains on each list, B on the outer and Y on the inner, so each removal
    // reached its own list and no other entry was lost.
    EXPECT_EQ(bus().ListenerCount(ClientEventType::GameStart), 1u);
    EXPECT_EQ(bus().ListenerCount(ClientEventType::AutoStart), 1u);
}
