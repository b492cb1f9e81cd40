/*
 * Checks how queued input turns into the state the game polls and the calls pointer listeners get.
 * Tests inject events, step one frame, then read the state; nothing injected shows before that
 * step. Press and release edges last a single frame, while held buttons, keys and touches persist
 * until released. Listeners are called while the queue is being applied, so they can see the state
 * between events and queue new ones.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

using eng::Input;
using eng::Key;
using eng::Vec2;

namespace {

struct Recorder : eng::PointerEventListener {
    struct Seen {
        eng::PointerEvent::Type type;
        Vec2 position;
        Vec2 mouseDuringCall;
    };
    std::vector<Seen> seen;
    void onPointerEvent(const eng::PointerEvent& e) override {
        // Stores the polled position beside the event's own, so a test can tell whether the state
        // was already updated when the listener was called.
        seen.push_back({e.type, e.position, Input::mousePosition()});
    }
};

class InputTest : public ::testing::Test {
  protected:
    void step() { engine.step(1 / 60.f); }
    eng::Engine engine;
};

TEST_F(InputTest, EventsApplyAtTheNextFrameInOrderAndAPressAndReleaseInOneFrameBothCount) {
    Recorder rec;
    Input::system().addListener(&rec);
    Input::injectPointerDown({10, 20});
    Input::injectPointerMove({30, 40});
    Input::injectPointerUp({50, 60});
    EXPECT_FALSE(Input::getMouseButtonDown(0)) << "nothing applies before the frame starts";

    step();
    // Down, up and held are separate facts: a tap within one frame sets both edges and leaves the
    // button not held.
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    EXPECT_FALSE(Input::getMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vec2(50, 60));
    ASSERT_EQ(rec.seen.size(), 3u);
    EXPECT_EQ(rec.seen[0].type, eng::PointerEvent::Type::Down);
    EXPECT_EQ(rec.seen[1].type, eng::PointerEvent::Type::Move);
    EXPECT_EQ(rec.seen[2].type, eng::PointerEvent::Type::Up);
    // Each listener call sees the pointer where that event put it, not where the frame ends.
    EXPECT_EQ(rec.seen[0].mouseDuringCall, Vec2(10, 20));
    EXPECT_EQ(rec.seen[1].mouseDuringCall, Vec2(30, 40));

    step();
    EXPECT_FALSE(Input::getMouseButtonDown(0));
    EXPECT_FALSE(Input::getMouseButtonUp(0));
    // The engine is a fixture member and outlives this local listener, so the listener must be
    // removed before it goes out of scope.
    Input::system().removeListener(&rec);
}

TEST_F(InputTest, HeldPointerStaysDownAcrossFramesUntilReleased) {
    Input::injectPointerDown({1, 1});
    step();
    // The second frame has no events; it ends the down edge but not the hold.
    step();
    EXPECT_TRUE(Input::getMouseButton(0));
    EXPECT_FALSE(Input::getMouseButtonDown(0));
    EXPECT_EQ(Input::touchCount(), 1);
    Input::injectPointerMove({5, 7});
    step();
    EXPECT_EQ(Input::mousePosition(), Vec2(5, 7));
    EXPECT_TRUE(Input::getMouseButton(0));
    Input::injectPointerUp({5, 7});
    step();
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    EXPECT_EQ(Input::touchCount(), 0);
    // Only button 0 exists.
    EXPECT_FALSE(Input::getMouseButtonUp(1));
}

TEST_F(InputTest, SecondFingerCountsAsATouchButDoesNotMoveThePrimaryPointer) {
    Input::injectPointerDown({100, 100}, 0);
    // The second argument is the pointer id. Pointer 0 is the primary one and alone drives the
    // mouse position and button 0.
    Input::injectPointerDown({500, 500}, 1);
    Input::injectPointerMove({600, 600}, 1);
    step();
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::mousePosition(), Vec2(100, 100));
    // Lifting the second finger lowers the touch count without giving button 0 a release edge.
    Input::injectPointerUp({600, 600}, 1);
    step();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_TRUE(Input::getMouseButton(0));
    EXPECT_FALSE(Input::getMouseButtonUp(0));
}

TEST_F(InputTest, ReleaseWithoutPressIsIgnored) {
    Input::injectPointerUp({3, 3});
    step();
    EXPECT_FALSE(Input::getMouseButtonUp(0));
}

TEST_F(InputTest, KeyReleasedIsSeenOnlyInThatFrame) {
    // Unlike a pointer release, a key release counts even when no press came before it.
    Input::injectKeyUp(Key::Escape);
    step();
    EXPECT_TRUE(Input::getKeyUp(Key::Escape));
    EXPECT_FALSE(Input::getKeyUp(Key::B));
    step();
    EXPECT_FALSE(Input::getKeyUp(Key::Escape));

    Input::injectKeyDown(Key::Space);
    step();
    EXPECT_TRUE(Input::getKeyDown(Key::Space));
    EXPECT_TRUE(Input::getKey(Key::Space));
    step();
    EXPECT_FALSE(Input::getKeyDown(Key::Space));
    EXPECT_TRUE(Input::getKey(Key::Space));

    // A press queues down and up together, so both edges show in one frame and the key is not
    // held.
    Input::injectKeyPress(Key::D);
    step();
    EXPECT_TRUE(Input::getKeyDown(Key::D));
    EXPECT_TRUE(Input::getKeyUp(Key::D));
    EXPECT_FALSE(Input::getKey(Key::D));
}

TEST_F(InputTest, TypedTextIsTheFramesTextAndMalformedBytesAreDropped) {
    Input::injectText("ab");
    Input::injectText("\xE4\xBD\xA0");  // 你
    Input::injectText("c\xFF\xC3");     // a stray byte and a cut sequence
    step();
    // The expected text is split because "c" is a hex digit and would otherwise be read as part of
    // the \xA0 escape.
    EXPECT_EQ(Input::inputString(),
              "ab\xE4\xBD\xA0"
              "c");
    step();
    EXPECT_EQ(Input::inputString(), "");
}

TEST_F(InputTest, WorldPointGoesThroughTheRendererMapping) {
    Input::injectPointerDown({100, 200});
    step();
    EXPECT_EQ(Input::mouseWorldPosition(), Vec2(100, 200)) << "no camera: the screen point itself";
    Input::setScreenToWorld([](Vec2 s) { return Vec2{s.x / 100 - 2, s.y / 100 - 3}; });
    // No step runs after the mapping is set, so it applies when the position is read: 100 / 100 -
    // 2 and 200 / 100 - 3 are both -1.
    EXPECT_EQ(Input::mouseWorldPosition(), Vec2(-1, -1));
}

TEST_F(InputTest, EventsQueuedDuringAFrameWaitForTheNextOne) {
    struct Requeue : eng::PointerEventListener {
        void onPointerEvent(const eng::PointerEvent& e) override {
            // Reacting only to Down keeps the queued release from queuing another one each frame.
            if (e.type == eng::PointerEvent::Type::Down) Input::injectPointerUp(e.position);
        }
    } requeue;
    Input::system().addListener(&requeue);
    Input::injectPointerDown({1, 2});
    step();
    // Still held, so the release queued during the first step was not applied in it.
    EXPECT_TRUE(Input::getMouseButton(0));
    step();
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    Input::system().removeListener(&requeue);
}

}  // namespace
