/*
 * Drives a simulated pointer over a small screen and checks which object receives a press and who
 * owns the rest of the gesture. Pointer events are injected into eng::Input, directly or through
 * the fixture's tap and drag, and the outcome is read once the engine has stepped. Two shared
 * records show it: log holds what the touch area heard, clicks counts what the button heard. An
 * empty log with an unchanged count therefore means that something swallowed the press. Googletest
 * builds a new fixture for each test, so both records start out empty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchArea.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiFixture.h"

using eng::Vec2;

namespace {

// The play screen: a full-screen touch area, and a button in the middle (screen 440..640 × 910..1010).
class PointerRoutingTest : public uitest::UiFixture {
  protected:
    // Creation order matters: a later sibling lies in front, so the touch area has to be made
    // before the button, or it would cover it.
    PointerRoutingTest() {
        auto* surface = element("TouchArea", nullptr, {0, 0}, {1, 1}, {}, {});
        touch = surface->addComponent<eng::TouchArea>();
        touch->onPress.addListener([this](Vec2 p) { log.push_back("down " + str(p)); });
        touch->onDragged.addListener([this](Vec2 p) { log.push_back("drag " + str(p)); });
        touch->onRelease.addListener([this](Vec2 p) { log.push_back("up " + str(p)); });

        buttonObject = element("Button", nullptr, {0.5f, 0.5f}, {0, 0}, {200, 100});
        buttonImage = buttonObject->addComponent<eng::Image>();
        button = buttonObject->addComponent<eng::Button>();
        button->onClick.addListener([this] { ++clicks; });
    }
    // Cuts coordinates to whole numbers, so the expected log strings stay exact as long as the
    // tests use integral positions.
    static std::string str(Vec2 p) { return std::to_string(int(p.x)) + "," + std::to_string(int(p.y)); }
    eng::UiEventSystem& ui() { return eng::UiEventSystem::get(); }

    // Plain pointers to scene objects that this class does not delete. A test that destroys
    // buttonObject must not use it, buttonImage or button afterwards.
    eng::TouchArea* touch = nullptr;
    eng::GameObject* buttonObject = nullptr;
    eng::Image* buttonImage = nullptr;
    eng::Button* button = nullptr;
    std::vector<std::string> log;
    int clicks = 0;
};

TEST_F(PointerRoutingTest, ClickInsideTheButtonCallsItsListenersOnceAndOutsideDoesNot) {
    int second = 0;
    button->onClick.addListener([&] { ++second; });
    tap({540, 960});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(log.empty()) << "the touch area behind saw the press";
    // The answer is still readable after the release, so it describes the latest press rather than
    // a pointer being held.
    EXPECT_TRUE(ui().pressTakenByUi());

    tap({441, 911});  // just inside the corner
    EXPECT_EQ(clicks, 2);
    // The button's left edge is at x = 440, so 435 misses it by five pixels and reaches the touch
    // area.
    tap({435, 960});  // just outside
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"down 435,960", "up 435,960"}));
    EXPECT_FALSE(ui().pressTakenByUi()) << "the touch area stands for the world";
}

TEST_F(PointerRoutingTest, RemovedListenersAreNotCalled) {
    button->onClick.removeAllListeners();
    tap({540, 960});
    EXPECT_EQ(clicks, 0);
}

TEST_F(PointerRoutingTest, DisabledButtonStillSwallowsThePress) {
    button->setInteractable(false);
    // The drag starts on the button and leaves it, the tap stays on it. Neither may reach the
    // touch area, even though the button cannot act on them.
    drag({540, 960}, {300, 300});
    tap({540, 960});
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(buttonImage->stateTint(), button->disabledColor());
}

TEST_F(PointerRoutingTest, ButtonUnderANonInteractableGroupSwallowsButDoesNotClick) {
    auto* group = buttonObject->addComponent<eng::CanvasGroup>();
    group->setInteractable(false);
    tap({540, 960});
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(log.empty());
    // Turning the group back on is enough for the button to click again; the button itself was not
    // touched.
    group->setInteractable(true);
    tap({540, 960});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRoutingTest, PlainBackdropAboveTheTouchAreaSwallowsThePressAndTheDrag) {
    auto* pause = element("PausePanel", nullptr, {0, 0}, {1, 1}, {}, {});
    // A bare Image without a pointer handler is enough to stop the press. The drag starts away
    // from the button, so here it is the touch area that is being shielded.
    pause->addComponent<eng::Image>()->setColor({0, 0, 0, 0.6f});
    drag({100, 100}, {300, 400});
    EXPECT_TRUE(log.empty());
    tap({540, 960});
    EXPECT_EQ(clicks, 0) << "the button is behind the backdrop too";

    pause->setActive(false);
    // Two drag steps give the midpoint (200, 250) and then the end (300, 400), and the release
    // repeats the end point.
    drag({100, 100}, {300, 400}, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"down 100,100", "drag 200,250", "drag 300,400", "up 300,400"}));
}

TEST_F(PointerRoutingTest, BackdropThatDoesNotBlockRaycastsOrIsNoTargetLetsPressesThrough) {
    auto* overlay = element("Overlay", nullptr, {0, 0}, {1, 1}, {}, {});
    auto* image = overlay->addComponent<eng::Image>();
    auto* group = overlay->addComponent<eng::CanvasGroup>();
    // Each of the three ways to let a press through is tried alone, with the previous one undone
    // first. A tap that gets through adds two log entries, a down and an up, hence 2, 4 and 6.
    group->setBlocksRaycasts(false);
    tap({100, 100});
    EXPECT_EQ(log.size(), 2u);
    group->setBlocksRaycasts(true);
    image->setRaycastTarget(false);
    tap({100, 100});
    EXPECT_EQ(log.size(), 4u);
    image->setEnabled(false);
    image->setRaycastTarget(true);
    tap({100, 100});
    EXPECT_EQ(log.size(), 6u) << "a disabled image takes no press";
}

TEST_F(PointerRoutingTest, DragThatStartsOnTheButtonAndEndsElsewhereIsTheButtons) {
    // Stepping after each event makes the held state visible between frames. The release comes at
    // a point that no move reported, and it still ends the gesture without a click.
    eng::Input::injectPointerDown({540, 960});
    step();
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(buttonImage->stateTint(), button->pressedColor()) << "the pressed look shows while held";
    eng::Input::injectPointerMove({300, 300});
    step();
    eng::Input::injectPointerUp({100, 100});
    step();
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(log.empty()) << "no aiming from a gesture the button took";
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(buttonImage->stateTint(), eng::Color::white());
}

TEST_F(PointerRoutingTest, ReturningToTheButtonBeforeReleaseIsAClick) {
    drag({540, 960}, {900, 960}, 1);
    EXPECT_EQ(clicks, 0);
    // All four events are injected before a single step, so one frame has to play them in order.
    // The trip to x = 900, well right of the edge at 640, must not cancel the click, because the
    // release at (560, 970) is back inside.
    eng::Input::injectPointerDown({540, 960});
    eng::Input::injectPointerMove({900, 960});
    eng::Input::injectPointerMove({560, 970});
    eng::Input::injectPointerUp({560, 970});
    step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRoutingTest, PressOnALabelInsideTheButtonBubblesToTheButton) {
    // Centred in the button, the label spans 490..590 × 940..980, so the tap point lies over it.
    // The click must still arrive at the parent.
    auto* label = element("Label", &buttonObject->transform(), {0.5f, 0.5f}, {0, 0}, {100, 40});
    label->addComponent<eng::Text>()->setText("OK");
    tap({540, 960});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRoutingTest, ScaleTransitionShrinksWhileHeldAndRestores) {
    button->setTransition(eng::Selectable::Transition::Scale);
    eng::Input::injectPointerDown({540, 960});
    step();
    EXPECT_FLOAT_EQ(buttonObject->transform().localScale().x, button->pressedScale());
    eng::Input::injectPointerUp({540, 960});
    step();
    EXPECT_FLOAT_EQ(buttonObject->transform().localScale().x, 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRoutingTest, HigherCanvasTakesThePressWhateverTheCreationOrder) {
    // The second canvas is created later but sorts lower (1 against 5), so sorting order has to
    // win over creation order.
    canvas->setSortingOrder(5);
    auto* other = eng::GameObject::create("Other");
    other->addComponent<eng::Canvas>()->setSortingOrder(1);
    auto* cover = eng::GameObject::create("Cover", &other->transform());
    cover->addComponent<eng::RectTransform>()->stretchToParent();
    cover->addComponent<eng::Image>();
    tap({540, 960});
    EXPECT_EQ(clicks, 1);
    // Now 0 is below 1, so the cover comes out in front. It has no handler, yet it takes the tap
    // and clicks stays at 1.
    canvas->setSortingOrder(0);
    tap({540, 960});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ui().raycast({540, 960}), cover);
}

TEST_F(PointerRoutingTest, ClickListenerMayCloseItsPanelAndReplaceItsListeners) {
    button->onClick.removeAllListeners();
    int replaced = 0;
    // The listener removes itself while it is running and then goes on using its captures, so the
    // event has to keep the running callable alive until it returns. A listener added during the
    // call must wait for the next click: replaced is 0 after the first tap and 1 after the second.
    button->onClick.addListener([&] {
        ++clicks;
        button->onClick.removeAllListeners();
        button->onClick.addListener([&] { ++replaced; });
        buttonObject->setActive(false);
    });
    tap({540, 960});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(replaced, 0);
    buttonObject->setActive(true);
    tap({540, 960});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(replaced, 1);
}

TEST_F(PointerRoutingTest, DestroyedButtonMidGestureEndsItQuietly) {
    eng::Input::injectPointerDown({540, 960});
    step();
    eng::GameObject::destroy(buttonObject);
    // This step lets the engine run with the button destroyed while the pointer is still down. The
    // later move and release must not be handed to the touch area, which did not get the press.
    step();
    eng::Input::injectPointerMove({500, 950});
    eng::Input::injectPointerUp({500, 950});
    step();
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(log.empty());
    tap({540, 960});
    EXPECT_EQ(log.size(), 2u) << "with the button gone the touch area is hit";
}

TEST_F(PointerRoutingTest, IsPointerOverUiIgnoresTheTouchArea) {
    // Moves alone decide this; no button is pressed.
    eng::Input::injectPointerMove({100, 100});
    step();
    EXPECT_FALSE(ui().isPointerOverUi());
    eng::Input::injectPointerMove({540, 960});
    step();
    EXPECT_TRUE(ui().isPointerOverUi());
}

// Game code implements the handler interface next to Behaviour.
struct Aim : eng::Behaviour, eng::PointerHandler {
    std::vector<std::string> seen;
    // Ties handling to the enabled state, which is what lets the test switch the handler off with
    // setEnabled.
    bool handlesPointer() const override { return isActiveAndEnabled(); }
    void onPointerDown(const eng::PointerEventData&) override { seen.push_back("down"); }
    // onDrag also arrives before a movement counts as a drag, so the flag is recorded to tell the
    // two apart.
    void onDrag(const eng::PointerEventData& e) override { seen.push_back(e.dragging ? "drag" : "move"); }
    void onPointerUp(const eng::PointerEventData&) override { seen.push_back("up"); }
    void onPointerClick(const eng::PointerEventData&) override { seen.push_back("click"); }
};

TEST_F(PointerRoutingTest, CustomHandlerOnAParentGetsTheWholeGesture) {
    // The panel covers 0..300 on both axes and the icon 100..200, so the press at (150, 150) lands
    // on the icon and has to climb to Aim on the parent.
    auto* panel = element("Panel", nullptr, {0, 0}, {0, 0}, {150, 150}, {300, 300});
    auto* aim = panel->addComponent<Aim>();
    auto* inner = element("Icon", &panel->transform(), {0.5f, 0.5f}, {0, 0}, {100, 100});
    inner->addComponent<eng::Image>();
    eng::Input::injectPointerDown({150, 150});
    // Five pixels from the press is still a "move"; 100 pixels is a "drag". The release back over
    // the panel gives a click even though the gesture had become a drag.
    eng::Input::injectPointerMove({155, 150});
    eng::Input::injectPointerMove({250, 150});
    eng::Input::injectPointerUp({150, 150});
    step();
    EXPECT_EQ(aim->seen, (std::vector<std::string>{"down", "move", "drag", "up", "click"}));

    aim->setEnabled(false);  // a disabled handler passes the press on (here to nothing: the icon swallows it)
    aim->seen.clear();
    tap({150, 150});
    EXPECT_TRUE(aim->seen.empty());
    EXPECT_TRUE(log.empty());
}

}  // namespace
