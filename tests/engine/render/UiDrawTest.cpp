#include <iterator>
#include <string>
#include <vector>

#include "engine/core/HeapCounter.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/RenderFixture.h"

using namespace eng;
using qc_test::near;

namespace {

using qc_test::kBlue;
using qc_test::kGreen;
using qc_test::kRed;

// A canvas on the 540 x 960 screen: the 1080 x 1920 reference is drawn at half scale, so canvas
// point (x, y) from the centre lands on screen pixel (270 + x / 2, 480 + y / 2).
class UiDrawTest : public qc_test::RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        GameObject* go = GameObject::create("Canvas");
        canvas = go->addComponent<Canvas>();
        canvas->rectTransform();
    }
    RectTransform* element(Transform& parent, Vec2 position, Vec2 size) {
        GameObject* go = GameObject::create("Element", &parent);
        auto* rt = go->addComponent<RectTransform>();
        rt->setSizeDelta(size);
        rt->setAnchoredPosition(position);
        return rt;
    }
    Image* image(Transform& parent, Vec2 position, Vec2 size, Color color, SpritePtr sprite = nullptr) {
        auto* img = element(parent, position, size)->gameObject().addComponent<Image>();
        img->setColor(color);
        if (sprite) img->setSprite(std::move(sprite));
        return img;
    }
    Color screenPixel(int x, int y) const { return frame.getPixel(x, y); }
    int countRow(int y, Color c) const {
        int n = 0;
        for (int x = 0; x < frame.width(); ++x) n += near(frame.getPixel(x, y), c) ? 1 : 0;
        return n;
    }
    Canvas* canvas = nullptr;
};

TEST_F(UiDrawTest, TheFillAmountDrawsThatFractionOfTheBar) {
    // 800 x 100 canvas units: 400 x 50 pixels.
    Image* bar = image(canvas->transform(), {0, 0}, {800, 100}, Color::white(), qc_test::solidSprite(kGreen));
    struct Case {
        float amount;
        Image::FillOrigin origin;
        int expected, firstX;
    };
    const Case cases[] = {{0.35f, Image::FillOrigin::Left, 140, 70},
                          {1.f, Image::FillOrigin::Left, 400, 70},
                          {0.f, Image::FillOrigin::Left, 0, -1},
                          {0.5f, Image::FillOrigin::Right, 200, 270}};
    for (const Case& c : cases) {
        bar->setFillAmount(c.amount);
        bar->setFillOrigin(c.origin);
        draw();
        EXPECT_NEAR(countRow(480, kGreen), c.expected, 1) << c.amount;
        if (c.firstX >= 0) {
            EXPECT_TRUE(near(screenPixel(c.firstX + 1, 480), kGreen)) << c.amount;
            EXPECT_FALSE(near(screenPixel(c.firstX - 2, 480), kGreen)) << c.amount;
        }
    }
}

TEST_F(UiDrawTest, AnUnchangedLabelIsNotRenderedAgain) {
    auto* text = element(canvas->transform(), {0, 0}, {800, 200})->gameObject().addComponent<Text>();
    text->setText("金币 : 120");
    draw();
    EXPECT_EQ(renderer->stats().labelsRerendered, 1);
    EXPECT_EQ(renderer->stats().labels, 1);
    draw();
    EXPECT_EQ(renderer->stats().labelsRerendered, 0);
    text->setColor(kRed);  // a tint, not a new picture
    draw();
    EXPECT_EQ(renderer->stats().labelsRerendered, 0);
    text->setText("金币 : 121");
    draw();
    EXPECT_EQ(renderer->stats().labelsRerendered, 0) << "a new number after the same text";
    text->setText("银币 : 121");
    draw();
    EXPECT_EQ(renderer->stats().labelsRerendered, 1);
    text->setFontSize(60);
    draw();
    EXPECT_EQ(renderer->stats().labelsRerendered, 1);
    draw();
    EXPECT_EQ(renderer->stats().labelsRerendered, 0);
    EXPECT_GT(countRow(480, kRed) + countRow(485, kRed) + countRow(475, kRed), 0);  // drawn, in red
}

TEST_F(UiDrawTest, ALabelSitsWhereItsAlignmentPutsItInItsRect) {
    // 600 x 400 canvas units: screen x 120..420, y 380..580.
    auto* text = element(canvas->transform(), {0, 0}, {600, 400})->gameObject().addComponent<Text>();
    text->setFontSize(80);
    text->setText("金");
    struct Case {
        TextAnchor anchor;
        float left, right, bottom, top;  // the ink's expected edges; NAN where the other edge decides
    };
    const float free = NAN;
    const Case cases[] = {{TextAnchor::UpperLeft, 120, free, free, 580},
                          {TextAnchor::LowerRight, free, 420, 380, free},
                          {TextAnchor::MiddleCenter, free, free, free, free}};
    for (const Case& c : cases) {
        text->setAlignment(c.anchor);
        draw();
        int x0 = frame.width(), x1 = -1, y0 = frame.height(), y1 = -1;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                if (frame.getPixel(x, y).r > 0.5f) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
        ASSERT_GE(x1, 0) << static_cast<int>(c.anchor);
        EXPECT_GT(x1 - x0, 25) << "a whole glyph is drawn";
        // Glyphs stand a little inside their line box (bearings, ascent), never outside the rect.
        constexpr float kInside = 10;
        if (!std::isnan(c.left)) {
            EXPECT_NEAR(x0, c.left + kInside / 2, kInside / 2);
        }
        if (!std::isnan(c.right)) {
            EXPECT_NEAR(x1, c.right - kInside / 2, kInside / 2);
        }
        if (!std::isnan(c.bottom)) {
            EXPECT_NEAR(y0, c.bottom + kInside / 2, kInside / 2);
        }
        if (!std::isnan(c.top)) {
            EXPECT_NEAR(y1, c.top - kInside / 2, kInside / 2);
        }
        if (c.anchor == TextAnchor::MiddleCenter) {
            EXPECT_NEAR((x0 + x1) / 2.f, 270, 4);
            EXPECT_NEAR((y0 + y1) / 2.f, 480, 6);
        }
    }
}

// A label that shrinks to fit keeps its ink inside its rect, for a word too long for one line and for
// a text that wraps to more lines than the rect holds; a text that fits keeps its size.
TEST_F(UiDrawTest, AShrinkToFitLabelStaysInsideItsRect) {
    // 300 x 100 canvas units: screen x 195..345, y 455..505.
    auto* text = element(canvas->transform(), {0, 0}, {300, 100})->gameObject().addComponent<Text>();
    text->setFontSize(80);
    text->setShrinkToFit(true);
    auto inkBounds = [&](int& x0, int& x1, int& y0, int& y1) {
        draw();
        x0 = frame.width(), x1 = -1, y0 = frame.height(), y1 = -1;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                if (frame.getPixel(x, y).r > 0.5f) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
    };
    for (const char* s : {"Achievements", "Video Rewards and more"}) {
        SCOPED_TRACE(s);
        text->setText(s);
        int x0, x1, y0, y1;
        inkBounds(x0, x1, y0, y1);
        ASSERT_GE(x1, 0);
        EXPECT_GE(x0, 195);
        EXPECT_LE(x1, 345);
        EXPECT_GE(y0, 455);
        EXPECT_LE(y1, 505);
    }
    text->setText("金");
    int x0, x1, y0, y1;
    inkBounds(x0, x1, y0, y1);
    EXPECT_GT(y1 - y0, 30) << "a short text keeps its full size (80 units, 40 pixels)";
}

TEST_F(UiDrawTest, RichTextRunsKeepTheirColoursAndPlainLabelsTakeTheTint) {
    auto* rich = element(canvas->transform(), {0, 200}, {800, 200})->gameObject().addComponent<RichText>();
    rich->setFontSize(80);
    rich->setText("<color=#00ff00>金金金</color>");
    auto* plain = element(canvas->transform(), {0, -200}, {800, 200})->gameObject().addComponent<Text>();
    plain->setFontSize(80);
    plain->setText("金金金");
    plain->setColor(kBlue);
    draw();
    int green = 0, blue = 0;
    for (int y = 480 + 80; y < 480 + 120; ++y) green += countRow(y, kGreen);
    for (int y = 480 - 120; y < 480 - 80; ++y) blue += countRow(y, kBlue);
    EXPECT_GT(green, 100);
    EXPECT_GT(blue, 100);
}

TEST_F(UiDrawTest, NumbersPlacedFromTheGlyphStripLookAsShapedLabelsAndNeedNoNewPicture) {
    // The same text shaped as a label picture: a colour run keeps a label off the strip.
    struct Case {
        const char* text;
        int fontSize;
        bool bold;
        const char* colour;
        Color tint;
        TextAnchor align;
    };
    const Case cases[] = {
        {"0", 96, true, "#ffffff", Color::white(), TextAnchor::MiddleCenter},
        {"1234567890", 52, true, "#1b1f3b", Color::hex(0x1B1F3B), TextAnchor::MiddleLeft},
        {"+15 x3", 40, false, "#ff9a1f", Color::hex(0xFF9A1F), TextAnchor::UpperRight},
        {"99%", 128, true, "#ffffff80", Color(1, 1, 1, 0x80 / 255.f), TextAnchor::LowerCenter},
        {"1:05 3/10", 37, false, "#00ff00", kGreen, TextAnchor::MiddleCenter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RectTransform* rt = element(canvas->transform(), {30, -50}, {900, 400});
        auto* plain = rt->gameObject().addComponent<Text>();
        plain->setFontSize(c.fontSize);
        plain->setBold(c.bold);
        plain->setAlignment(c.align);
        plain->setColor(c.tint);
        plain->setText(c.text);
        draw();
        EXPECT_EQ(renderer->stats().labels, 1);
        EXPECT_EQ(renderer->stats().labelsRerendered, 0) << "placed from the strip, not shaped";
        Texture2D placed = frame;
        rt->gameObject().setActive(false);

        auto* rich =
            element(canvas->transform(), {30, -50}, {900, 400})->gameObject().addComponent<RichText>();
        rich->setFontSize(c.fontSize);
        rich->setBold(c.bold);
        rich->setAlignment(c.align);
        rich->setText(std::string("<color=") + c.colour + ">" + c.text + "</color>");
        draw();
        EXPECT_EQ(renderer->stats().labelsRerendered, 1);
        const auto [ink, differing] = qc_test::compareFrames(frame, placed, 2.5f / 255.f);
        EXPECT_GT(ink, 20) << "the label was drawn";
        EXPECT_EQ(differing, 0);
        rich->gameObject().setActive(false);
    }

    // A counter that changes every frame shapes nothing.
    auto* counter = element(canvas->transform(), {0, 0}, {600, 200})->gameObject().addComponent<Text>();
    for (int i = 0; i < 5; ++i) {
        counter->setText(std::to_string(1000 + i * 37));
        draw();
        EXPECT_EQ(renderer->stats().labelsRerendered, 0);
    }
}

TEST_F(UiDrawTest, AFixedTextAndAChangingNumberDrawAsTheWholeLabelShapedWithoutShapingOrAllocating) {
    // Each label is drawn as its text changes number by number, then the same texts are shaped whole
    // (a colour run keeps a label off the strip) and the frames compared. A text whose last letter
    // kerns with a number's first character ("T" before "." or ",") is shaped whole every time.
    struct Case {
        const char* lead;
        int fontSize;
        bool bold;
        TextAnchor align;
        bool placed;  // the number is placed after the text's kept picture
    };
    const Case cases[] = {
        {"得分 : ", 56, false, TextAnchor::MiddleCenter, true},
        {"关卡 : ", 44, true, TextAnchor::MiddleLeft, true},
        {"Lv", 70, false, TextAnchor::UpperRight, true},
        {"T", 60, false, TextAnchor::MiddleCenter, false},
    };
    const char* numbers[] = {"0", "17", "120", ".5", "-3", "2026", "99%"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lead);
        RectTransform* rt = element(canvas->transform(), {30, -50}, {900, 400});
        auto* plain = rt->gameObject().addComponent<Text>();
        plain->setFontSize(c.fontSize);
        plain->setBold(c.bold);
        plain->setAlignment(c.align);
        plain->setColor(kGreen);
        plain->setText(std::string(c.lead) + "1");
        draw();  // the text's picture is made once
        std::vector<Texture2D> placed;
        for (const char* number : numbers) {
            plain->setText(std::string(c.lead) + number);
            const uint64_t before = HeapCounter::mallocs.load() + HeapCounter::news.load();
            renderer->drawFrame();
            const uint64_t made = HeapCounter::mallocs.load() + HeapCounter::news.load() - before;
            EXPECT_EQ(renderer->stats().labels, 1);
            if (c.placed) {
                EXPECT_EQ(renderer->stats().labelsRerendered, 0) << number;
                if (HeapCounter::kCounted) {
                    EXPECT_EQ(made, 0u) << number;
                }
            } else {
                EXPECT_EQ(renderer->stats().labelsRerendered, 1) << number;
            }
            placed.emplace_back();
            ASSERT_TRUE(renderer->readFrame(placed.back()));
        }
        rt->gameObject().setActive(false);

        auto* rich =
            element(canvas->transform(), {30, -50}, {900, 400})->gameObject().addComponent<RichText>();
        rich->setFontSize(c.fontSize);
        rich->setBold(c.bold);
        rich->setAlignment(c.align);
        for (size_t i = 0; i < std::size(numbers); ++i) {
            SCOPED_TRACE(numbers[i]);
            rich->setText(std::string("<color=#00ff00>") + c.lead + numbers[i] + "</color>");
            draw();
            const auto [ink, differing] = qc_test::compareFrames(frame, placed[i], 2.5f / 255.f);
            EXPECT_GT(ink, 20) << "the label was drawn";
            EXPECT_EQ(differing, 0);
        }
        rich->gameObject().setActive(false);
    }
}

TEST_F(UiDrawTest, LaterSiblingsDrawOnTopAndWorldSpritesDrawWithTheirPanel) {
    // A blue panel holding a world sprite (sorted far back), then a green panel over its right half.
    Image* panel = image(canvas->transform(), {0, 0}, {600, 600}, kBlue);
    GameObject* figure = GameObject::create("Figure", &panel->transform());
    figure->transform().setLocalScale({200, 200, 1});  // one world unit is one canvas unit under a canvas
    figure->addComponent<SpriteRenderer>(qc_test::solidSprite(kRed))->setSortingOrder(-100);
    image(canvas->transform(), {150, 0}, {300, 600}, kGreen);
    draw();
    EXPECT_TRUE(near(screenPixel(270 - 25, 480), kRed));    // the figure over its panel
    EXPECT_TRUE(near(screenPixel(270 + 25, 480), kGreen));  // under the later panel
    EXPECT_TRUE(near(screenPixel(270 - 100, 480), kBlue));
    EXPECT_TRUE(near(screenPixel(270 + 100, 480), kGreen));
}

TEST_F(UiDrawTest, ACanvasGroupFadesEverythingBelowIt) {
    Image* panel = image(canvas->transform(), {0, 0}, {400, 400}, Color::white());
    panel->gameObject().addComponent<CanvasGroup>()->setAlpha(0.5f);
    image(panel->transform(), {0, 0}, {100, 100}, kRed);
    draw();
    EXPECT_TRUE(near(screenPixel(270 + 60, 480), Color(0.5f, 0.5f, 0.5f)));
    // Each element fades on its own: half red over the half-white panel.
    EXPECT_TRUE(near(screenPixel(270, 480), Color(0.75f, 0.25f, 0.25f)));
}

TEST_F(UiDrawTest, AScrollViewClipsItsContent) {
    RectTransform* view = element(canvas->transform(), {0, 0}, {400, 400});
    auto* scroll = view->gameObject().addComponent<ScrollView>();
    RectTransform* content = element(view->transform(), {0, 0}, {400, 1200});
    scroll->setContent(content);
    image(content->transform(), {0, 0}, {400, 1200}, kGreen);
    draw();
    // The viewport spans 200 pixels around the centre; the content is taller but shows only there.
    EXPECT_TRUE(near(screenPixel(270, 480 + 90), kGreen));
    EXPECT_TRUE(near(screenPixel(270, 480 + 110), qc_test::kBackground));
    EXPECT_TRUE(near(screenPixel(270, 480 - 110), qc_test::kBackground));
}

TEST_F(UiDrawTest, TheAcceleratedRendererDrawsTheUiTheSoftwareOneDraws) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the GL driver's allocations read as leaks under the address sanitizer";
#endif
    // Every kind the software target draws itself: pictures at their size, stretched, tinted and
    // turned; plain fills, faded; labels, plain and tinted; a tapering, fading line; a faded group.
    auto art = qc_test::twoToneSprite(kRed, kGreen, {1.6f, 1});
    image(canvas->transform(), {-250, 600}, {320, 200}, Color::white(), art);
    image(canvas->transform(), {250, 600}, {420, 260}, Color(1, 1, 1, 0.6f), art);
    image(canvas->transform(), {0, 250}, {700, 120}, Color(0.2f, 0.4f, 1, 0.5f));
    Image* turned = image(canvas->transform(), {-250, -200}, {300, 180}, Color(1, 1, 0, 1), art);
    turned->transform().setRotationZ(25);
    auto* label = element(canvas->transform(), {0, 0}, {800, 160})->gameObject().addComponent<Text>();
    label->setFontSize(70);
    label->setText("金币 : 120");
    auto* tinted = element(canvas->transform(), {0, -500}, {800, 160})->gameObject().addComponent<Text>();
    tinted->setFontSize(60);
    tinted->setText("Score 42");
    tinted->setColor(kGreen);
    Image* group = image(canvas->transform(), {250, -200}, {300, 300}, Color::white());
    group->gameObject().addComponent<CanvasGroup>()->setAlpha(0.5f);
    image(group->transform(), {0, 0}, {150, 150}, kRed);
    auto* line = GameObject::create("Line")->addComponent<LineRenderer>();
    line->setPositions({{-2.5f, -4, 0}, {0, -3, 0}, {2.5f, -4.5f, 0}});
    line->setStartWidth(0.3f);
    line->setEndWidth(0.05f);
    line->setStartColor(kBlue);
    line->setEndColor(Color(1, 0, 0, 0.4f));

    Texture2D software = draw();
    ASSERT_TRUE(renderer->openOffscreen(540, 960, true));
    if (!renderer->sdl()->accelerated()) GTEST_SKIP() << "no accelerated offscreen renderer here";
    const auto [inked, differing] = qc_test::compareFrames(software, draw(), 0.1f);
    EXPECT_GT(inked, 60000);
    // Edges and glyph rims may differ by a pixel between the rasterisers, no area may.
    EXPECT_LT(differing, inked / 100) << differing << " of " << inked << " drawn pixels differ";
}

}  // namespace
