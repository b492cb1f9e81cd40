/*
 * Drives a scroll list with simulated drags and taps, and checks where layout groups place their
 * cells. The scroll tests share one fixture whose screen coordinates are worked out by hand, so
 * its numbers and those in the tests must change together. The layout tests build a group, run a
 * frame and compare each cell's rect measured from the group's top-left corner. They then change
 * the group or its children and run another frame before looking again.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiFixture.h"
#include "engine/ui/VerticalLayoutGroup.h"

using eng::Rect;
using eng::RectTransform;
using eng::Vec2;

namespace {

// A 600 × 400 list in the middle of the screen (viewport y 760..1160), content 1000 tall from the top.
class ScrollViewTest : public uitest::UiFixture {
  protected:
    ScrollViewTest() {
        auto* view = element("Scroll", nullptr, {0.5f, 0.5f}, {0, 0}, {600, 400});
        view->addComponent<eng::Image>();
        scroll = view->addComponent<eng::ScrollView>();
        auto* content = element("Content", &view->transform(), {0, 1}, {1, 1}, {}, {0, 1000});
        contentRect = content->getComponent<RectTransform>();
        // With the pivot on the top edge, position zero puts the content's top at the viewport's
        // top, 1160, and a change of height moves only the bottom edge.
        contentRect->setPivot({0.5f, 1});
        scroll->setContent(contentRect);
        // A row button at the top of the content: screen y 1060..1160.
        auto* row = element("Row0", &content->transform(), {0.5f, 1}, {0, -50}, {500, 100});
        row->addComponent<eng::Image>();
        // Counts clicks so that the tests can tell a drag that began on the row from a real tap.
        row->addComponent<eng::Button>()->onClick.addListener([this] { ++rowClicks; });
    }
    float contentTop() { return contentRect->screenRect().yMax(); }

    eng::ScrollView* scroll = nullptr;
    RectTransform* contentRect = nullptr;
    int rowClicks = 0;
};

TEST_F(ScrollViewTest, DragScrollsAndClampsAtBothEnds) {
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    // The content can travel 1000 - 400 = 600 units. Dragging up by 300 uses half of that, so the
    // normalized position falls from 1 (top) to 0.5.
    drag({540, 800}, {540, 1100});
    EXPECT_NEAR(contentTop(), 1160 + 300, 0.01f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-4f);
    drag({540, 800}, {540, 1150});  // 350 more, but only 300 are left
    EXPECT_NEAR(contentTop(), 1160 + 600, 0.01f);
    EXPECT_NEAR(contentRect->screenRect().yMin(), 760, 0.01f) << "the bottom meets the viewport's bottom";
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
    // The pull down of 1100 is longer than the whole range of 600, so it has to stop with the
    // content's top back at 1160.
    drag({540, 1100}, {540, 0});
    EXPECT_NEAR(contentTop(), 1160, 0.01f);
}

TEST_F(ScrollViewTest, ContentShorterThanTheViewportStaysAtTheTop) {
    // Content of 300 in a viewport of 400 leaves nothing to scroll. The position then reads 1, the
    // same as at the top.
    contentRect->setSizeDelta({0, 300});
    drag({540, 800}, {540, 1100});
    EXPECT_NEAR(contentTop(), 1160, 0.01f);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
}

TEST_F(ScrollViewTest, DragThatStartsOnARowButtonScrollsTheListWithoutAClick) {
    drag({540, 1100}, {540, 900});  // down: clamped, the list stays at the top
    EXPECT_NEAR(contentTop(), 1160, 0.01f);
    // The press at 1080 lies on the row, which covers 1060..1160, so the button is under the
    // pointer when the drag begins.
    drag({540, 1080}, {540, 1080 + 120});
    EXPECT_EQ(rowClicks, 0);
    EXPECT_NEAR(contentTop(), 1160 + 120, 0.01f) << "the whole drag moves the list, threshold included";
    // Brings the row back to 1060..1160, so that the tap at 1100 lands on it.
    scroll->setVerticalNormalizedPosition(1);
    tap({540, 1100});
    EXPECT_EQ(rowClicks, 1) << "a tap is still a click";
}

TEST_F(ScrollViewTest, RowsScrolledOutOfTheViewportAreClippedForPresses) {
    scroll->scrollBy(400);  // the row is now at screen y 1460..1560, above the viewport
    tap({540, 1500});
    EXPECT_EQ(rowClicks, 0);
    Rect clip;
    auto* rowImage = contentRect->transform().child(0)->gameObject().getComponent<eng::Image>();
    ASSERT_TRUE(rowImage->clipRect(clip));
    // The clip is the viewport in screen units: x starts at (1080 - 600) / 2 = 240 and y at 760.
    // The tap at 1500 is inside the row's own rect, so only the clip can reject it.
    EXPECT_EQ(clip, (Rect{240, 760, 600, 400}));
    EXPECT_FALSE(rowImage->hitTest({540, 1500}));
}

class LayoutTest : public uitest::UiFixture {
  protected:
    // Each cell starts at the centre of its parent, so the expected positions can come only from
    // the group.
    eng::GameObject* cell(eng::Transform* parent, Vec2 size) {
        return element("Cell", parent, {0.5f, 0.5f}, {0, 0}, size);
    }
    // A cell's rect relative to the top-left corner of the group, y down.
    static Rect fromTopLeft(RectTransform& group, eng::GameObject* cell) {
        Rect g = group.screenRect(), c = cell->getComponent<RectTransform>()->screenRect();
        // Screen y grows upwards, so the distance from the top is the difference of the two yMax
        // values.
        return {c.x - g.x, g.yMax() - c.yMax(), c.width, c.height};
    }
};

TEST_F(LayoutTest, VerticalGroupStacksInstantiatedCellsAndRelaysWhenTheyChange) {
    auto* list = element("List", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 800});
    auto* group = list->addComponent<eng::VerticalLayoutGroup>();
    // The order is left, right, top, bottom. The second cell therefore starts at 10 + 100 + 5 =
    // 115 and the third at 115 + 50 + 5 = 170.
    group->setPadding({20, 0, 10, 5});
    group->setSpacing(5);
    auto* fitter = list->addComponent<eng::ContentSizeFitter>();
    fitter->setFitHeight(true);
    auto& rt = *list->getComponent<RectTransform>();
    auto* a = cell(&list->transform(), {200, 100});
    auto* b = cell(&list->transform(), {150, 50});
    auto* c = cell(&list->transform(), {200, 80});
    step();
    EXPECT_EQ(fromTopLeft(rt, a), (Rect{20, 10, 200, 100}));
    EXPECT_EQ(fromTopLeft(rt, b), (Rect{20, 115, 150, 50}));
    EXPECT_EQ(fromTopLeft(rt, c), (Rect{20, 170, 200, 80}));
    EXPECT_FLOAT_EQ(rt.size().y, 10 + 100 + 5 + 50 + 5 + 80 + 5);

    // An inactive cell gives up its height and its spacing too: the third cell moves up to 115,
    // and a new one lands at 115 + 80 + 5 = 200.
    b->setActive(false);
    step();
    EXPECT_EQ(fromTopLeft(rt, c), (Rect{20, 115, 200, 80}));
    auto* d = cell(&list->transform(), {100, 40});
    step();
    EXPECT_EQ(fromTopLeft(rt, d), (Rect{20, 200, 100, 40}));

    // Controlled width replaces the cell's own 100 with 400 - 20 - 0 = 380. That leaves no free
    // space for the centring to share out, so x stays 20.
    group->setControlChildWidth(true);
    group->setChildAlignment(eng::LayoutGroup::Align::Center);
    step();
    EXPECT_EQ(fromTopLeft(rt, d), (Rect{20, 200, 380, 40}));
}

TEST_F(LayoutTest, GridGroupFillsRowsLeftToRight) {
    auto* grid = element("Grid", nullptr, {0.5f, 0.5f}, {0, 0}, {350, 600});
    auto* group = grid->addComponent<eng::GridLayoutGroup>();
    group->setCellSize({100, 100});
    group->setSpacing({10, 20});
    auto& rt = *grid->getComponent<RectTransform>();
    std::vector<eng::GameObject*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(cell(&grid->transform(), {30, 30}));
    step();
    // Three columns need 3 * 100 + 2 * 10 = 320 units and a fourth would need 430. The cells take
    // the group's 100 x 100 whatever their own size.
    EXPECT_EQ(group->columns(), 3) << "as many columns as fit 350 units";
    const Rect want[] = {
        {0, 0, 100, 100}, {110, 0, 100, 100}, {220, 0, 100, 100}, {0, 120, 100, 100}, {110, 120, 100, 100}};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(fromTopLeft(rt, cells[i]), want[i]) << "cell " << i;

    // Two columns are 210 wide, so centring leaves (350 - 210) / 2 = 70 on the left. The fifth
    // cell opens the third row, at y = 2 * 120 = 240, and three rows need 3 * 100 + 2 * 20 = 340.
    group->setColumnCount(2);
    group->setChildAlignment(eng::LayoutGroup::Align::Center);
    step();
    EXPECT_EQ(fromTopLeft(rt, cells[4]), (Rect{70, 240, 100, 100}));
    EXPECT_EQ(group->preferredSize(), Vec2(210, 340));
}

}  // namespace
