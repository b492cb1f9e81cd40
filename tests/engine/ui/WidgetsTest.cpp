/*
 * Exercises the interactive widgets through injected pointer, text and key input, and checks image
 * geometry, group alpha and event dispatch by direct calls. Input is queued first and takes effect
 * when a frame is stepped, so the tests inject, step and then look at the widget and at what its
 * listeners recorded. Several injections before one step are handled in that same frame. The input
 * field tests share a fixture that wires up the field, its text and its placeholder.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiFixture.h"

using eng::Rect;
using eng::Vec2;

namespace {

class WidgetsTest : public uitest::UiFixture {};

// Appends rather than prepending to a temporary: GCC 12 at -O3 sees a false overlap in
// `tagged('a', v)` (-Wrestrict) and the build treats it as an error.
std::string tagged(char tag, int v) {
    std::string s(1, tag);
    s += std::to_string(v);
    return s;
}

// Slider across screen x 340..740 at y 960.
TEST_F(WidgetsTest, SliderDragReportsValuesInRangeAndOneRelease) {
    auto* go = element("Slider", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 40});
    go->addComponent<eng::Image>();
    auto* slider = go->addComponent<eng::Slider>();
    // The fill has no size of its own. The slider moves its right anchor to the value, so its
    // width is that share of the slider's 400 units.
    auto* fill = element("Fill", &go->transform(), {0, 0}, {0, 1}, {}, {});
    slider->setFillRect(fill->getComponent<eng::RectTransform>());
    std::vector<float> values;
    int releases = 0;
    slider->onValueChanged.addListener([&](float v) { values.push_back(v); });
    slider->onReleased.addListener([&] { ++releases; });

    eng::Input::injectPointerDown({540, 960});
    step();
    // Stops the test here when nothing was reported, since the next line indexes the vector.
    ASSERT_EQ(values.size(), 1u);
    EXPECT_NEAR(values[0], 0.5f, 1e-4f) << "a press sets the value where it lands";
    eng::Input::injectPointerMove({640, 1200});  // off the rect vertically: x still counts
    // Positions past either end are held to the range: 2000 gives exactly 1 and 0 gives exactly 0.
    // All three moves share one frame, yet each reports its own value, the first being (640 - 340)
    // / 400 = 0.75.
    eng::Input::injectPointerMove({2000, 960});
    eng::Input::injectPointerMove({0, 960});
    step();
    eng::Input::injectPointerUp({0, 960});
    step();
    for (float v : values) {
        EXPECT_GE(v, 0.f);
        EXPECT_LE(v, 1.f);
    }
    EXPECT_NEAR(values[1], 0.75f, 1e-4f);
    EXPECT_EQ(values[2], 1.f);
    EXPECT_EQ(values.back(), 0.f);
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(fill->getComponent<eng::RectTransform>()->anchorMax().x, 0.f);

    // A value set from code moves the fill as well: 0.35 * 400 = 140.
    slider->setValue(0.35f);
    EXPECT_NEAR(fill->getComponent<eng::RectTransform>()->screenRect().width, 140, 0.01f);
    slider->setInteractable(false);
    // Emptied after setValue, so that whatever it reported is not mistaken for a result of the
    // drag.
    values.clear();
    drag({540, 960}, {700, 960});
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(releases, 1) << "a gesture the slider ignored reports no release";
}

TEST_F(WidgetsTest, ToggleFlipsAndAGroupKeepsOneOn) {
    auto* a = element("A", nullptr, {0.5f, 0.5f}, {-200, 0}, {100, 100});
    auto* b = element("B", nullptr, {0.5f, 0.5f}, {200, 0}, {100, 100});
    a->addComponent<eng::Image>();
    b->addComponent<eng::Image>();
    auto* check = element("Check", &a->transform(), {0.5f, 0.5f}, {0, 0}, {50, 50});
    auto* checkImage = check->addComponent<eng::Image>();
    auto* ta = a->addComponent<eng::Toggle>();
    auto* tb = b->addComponent<eng::Toggle>();
    ta->setGraphic(checkImage);
    // Assigning the graphic applies the current state at once: the toggle is off, so the check is
    // hidden before any tap.
    EXPECT_FALSE(checkImage->enabled());
    std::vector<bool> seenA;
    ta->onValueChanged.addListener([&](bool on) { seenA.push_back(on); });

    tap({340, 960});
    EXPECT_TRUE(ta->isOn());
    EXPECT_TRUE(checkImage->enabled());
    // The check is now visible and lies over the tapped point, as a child of the toggle's object.
    // The tap must still flip the toggle.
    tap({340, 960});
    EXPECT_FALSE(ta->isOn());
    EXPECT_EQ(seenA, (std::vector<bool>{true, false}));

    // Both toggles are off when they join. Tapping A and then B leaves only B on, as the group
    // switches A off without a tap on it.
    auto* group = canvasObject->addComponent<eng::ToggleGroup>();
    ta->setGroup(group);
    tb->setGroup(group);
    tap({340, 960});
    tap({740, 960});
    EXPECT_FALSE(ta->isOn());
    EXPECT_TRUE(tb->isOn());
    EXPECT_EQ(group->activeToggle(), tb);
    tap({740, 960});
    EXPECT_TRUE(tb->isOn()) << "the group does not allow switching off";
    group->setAllowSwitchOff(true);
    tap({740, 960});
    EXPECT_FALSE(group->anyTogglesOn());
}

// A field of 600 x 100 in the middle of the screen, so a tap at {540, 960} focuses it. The
// listeners write every report into the members, which the tests compare with what they typed.
class InputFieldTest : public uitest::UiFixture {
  protected:
    InputFieldTest() {
        auto* go = element("IdInput", nullptr, {0.5f, 0.5f}, {0, 0}, {600, 100});
        go->addComponent<eng::Image>();
        auto* label = element("Text", &go->transform(), {0, 0}, {1, 1}, {}, {});
        text = label->addComponent<eng::Text>();
        auto* hint = element("Placeholder", &go->transform(), {0, 0}, {1, 1}, {}, {});
        placeholder = hint->addComponent<eng::Text>();
        placeholder->setText("请输入身份证号");
        field = go->addComponent<eng::InputField>();
        field->setTextComponent(text);
        field->setPlaceholder(placeholder);
        field->setCharacterLimit(18);
        field->onEndEdit.addListener([this](const std::string& s) { ended.push_back(s); });
        field->onValueChanged.addListener([this](const std::string&) { ++changes; });
    }
    // The engine (in the base) outlives this fixture's members.
    ~InputFieldTest() override {
        // Both listeners capture this fixture and write to `ended` and `changes`, so they are
        // detached while those members still exist.
        field->onEndEdit.removeAllListeners();
        field->onValueChanged.removeAllListeners();
    }
    eng::Text* text = nullptr;
    eng::Text* placeholder = nullptr;
    eng::InputField* field = nullptr;
    // The texts reported at the end of each edit, in order.
    std::vector<std::string> ended;
    int changes = 0;
};

TEST_F(InputFieldTest, TypingGoesToTheFocusedFieldWithinItsLimit) {
    // Text that arrives without focus is lost and not kept for later: the digits typed after the
    // tap start from an empty field.
    eng::Input::injectText("123");
    step();
    EXPECT_EQ(field->text(), "") << "not focused yet";
    EXPECT_TRUE(placeholder->enabled());

    tap({540, 960});
    ASSERT_TRUE(field->isFocused());
    EXPECT_TRUE(eng::Input::system().textInputActive());
    // These are 17 characters, so the next batch has room for just one more, the X.
    eng::Input::injectText("11010519491231002");
    step();
    eng::Input::injectText("X\n99");  // the line break is dropped, the limit stops at 18
    step();
    EXPECT_EQ(field->text(), "11010519491231002X");
    EXPECT_EQ(text->text(), "11010519491231002X");
    EXPECT_FALSE(placeholder->enabled());

    eng::Input::injectKeyPress(eng::Key::Backspace);
    step();
    EXPECT_EQ(field->text(), "11010519491231002");
    eng::Input::injectKeyPress(eng::Key::Return);
    step();
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(eng::Input::system().textInputActive());
    EXPECT_EQ(ended, (std::vector<std::string>{"11010519491231002"}));
    // One change each for the 17 digits, the X and the Backspace. A batch counts once however long
    // it is, and neither the unfocused text nor Return adds to the count.
    EXPECT_EQ(changes, 3);
}

TEST_F(InputFieldTest, LimitCountsCharactersAndBackspaceRemovesAWholeOne) {
    field->setCharacterLimit(3);
    tap({540, 960});
    // Each of these characters takes three bytes in UTF-8, so a limit of 3 keeps nine bytes.
    // Backspace must then remove three bytes at once, or a broken character would remain.
    eng::Input::injectText("身份证号");
    step();
    EXPECT_EQ(field->text(), "身份证");
    eng::Input::injectKeyPress(eng::Key::Backspace);
    step();
    EXPECT_EQ(field->text(), "身份");
}

TEST_F(InputFieldTest, ClosingThePanelDropsTheFocusWithoutReporting) {
    tap({540, 960});
    field->gameObject().setActive(false);
    // Checked without stepping a frame: the focus and the text input have to be gone as soon as
    // setActive returns.
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(eng::Input::system().textInputActive());
    EXPECT_TRUE(ended.empty());
}

TEST_F(InputFieldTest, PressElsewhereEndsTheEdit) {
    tap({540, 960});
    ASSERT_TRUE(field->isFocused());
    tap({100, 100});  // the bare canvas: no target
    EXPECT_FALSE(field->isFocused());
    // The edit is reported although nothing was typed, unlike when the field is deactivated.
    EXPECT_EQ(ended.size(), 1u);
    eng::Input::injectText("7");
    step();
    EXPECT_EQ(field->text(), "");
}

TEST_F(WidgetsTest, ImageFillCropsHorizontallyAndPreserveAspectFits) {
    auto* go = element("Bar", nullptr, {0.5f, 0.5f}, {0, 0}, {200, 100});
    auto* image = go->addComponent<eng::Image>();
    Rect local, uv;
    // The bar spans -100..100 in local units, so 0.35 keeps 70 of its 200. The texture is cropped
    // by the same share instead of being squeezed, and filling from the right keeps the part from
    // 0.65 on.
    image->setFillAmount(0.35f);
    image->drawRect(local, uv);
    EXPECT_FLOAT_EQ(local.x, -100);
    EXPECT_FLOAT_EQ(local.width, 70);
    EXPECT_FLOAT_EQ(uv.width, 0.35f);
    image->setFillOrigin(eng::Image::FillOrigin::Right);
    image->drawRect(local, uv);
    EXPECT_FLOAT_EQ(local.xMax(), 100);
    EXPECT_FLOAT_EQ(local.width, 70);
    EXPECT_FLOAT_EQ(uv.x, 0.65f);
    image->setFillAmount(3);
    EXPECT_EQ(image->fillAmount(), 1);
    // NaN fails every ordered comparison, so a plain clamp could let it through. It has to end up
    // as 0, an empty bar.
    image->setFillAmount(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(image->fillAmount(), 0);

    auto sprite = std::make_shared<eng::Sprite>();
    // The size is in world units: 1.5 x 0.5 at 100 pixels per unit is a native size of 150 x 50.
    sprite->size = {1.5f, 0.5f};
    sprite->pixelsPerUnit = 100;
    image->setSprite(sprite);
    // Undoes the 0 left by the NaN step, which would leave nothing to draw.
    image->setFillAmount(1);
    image->setPreserveAspect(true);
    image->drawRect(local, uv);
    EXPECT_FLOAT_EQ(local.width, 200);
    // The sprite is 3:1 and the rect 2:1, so width is the limit: 200 wide, 200 / 3 high, centred
    // vertically.
    EXPECT_NEAR(local.height, 200 / 3.f, 1e-3f);
    EXPECT_NEAR(local.center().y, 0, 1e-3f);
    image->setNativeSize();
    EXPECT_EQ(go->getComponent<eng::RectTransform>()->size(), Vec2(150, 50));
}

TEST_F(WidgetsTest, CanvasGroupAlphaMultipliesDownTheHierarchy) {
    auto* panel = element("Panel", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 400});
    auto* inner = element("Inner", &panel->transform(), {0.5f, 0.5f}, {0, 0}, {200, 200});
    auto* image = inner->addComponent<eng::Image>();
    image->setColor({1, 1, 1, 0.8f});
    panel->addComponent<eng::CanvasGroup>()->setAlpha(0.5f);
    auto* innerGroup = inner->addComponent<eng::CanvasGroup>();
    innerGroup->setAlpha(0.5f);
    // The image's own alpha and both groups multiply: 0.8 * 0.5 * 0.5 = 0.2. Ignoring the parent
    // groups drops the panel's factor and gives 0.4.
    EXPECT_FLOAT_EQ(image->effectiveAlpha(), 0.2f);
    innerGroup->setIgnoreParentGroups(true);
    EXPECT_FLOAT_EQ(image->effectiveAlpha(), 0.4f);
    // A disabled group loses its alpha and its ignore flag together. The panel counts again in its
    // place, so the result is 0.8 * 0.5 = 0.4 once more.
    innerGroup->setEnabled(false);
    EXPECT_FLOAT_EQ(image->effectiveAlpha(), 0.4f);
}

TEST(UiEventTest, ListenersMayRemoveAllOrAddWhileTheEventRuns) {
    eng::UiEvent<int> event;
    std::vector<std::string> calls;
    event.addListener([&](int v) {
        calls.push_back(tagged('a', v));
        // The callback removes itself while it runs and goes on using its captures, so the event
        // has to keep it alive until it returns.
        event.removeAllListeners();
        event.addListener([&](int w) { calls.push_back(tagged('c', w)); });
    });
    event.addListener([&](int v) { calls.push_back(tagged('b', v)); });
    event.invoke(1);
    // The second listener was removed before its turn and is skipped. The one added during the
    // call waits for the next invoke, which is why it first shows up as c2.
    EXPECT_EQ(calls, (std::vector<std::string>{"a1"}));
    event.invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "c2"}));
    EXPECT_EQ(event.listenerCount(), 1u);
}

}  // namespace
