#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/HeapCounter.h"
#include "engine/core/Resources.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/render/RenderFixture.h"

using namespace eng;
using qc_test::near;

namespace {

using qc_test::kBlue;
using qc_test::kGreen;
using qc_test::kRed;

class RendererTest : public qc_test::RenderFixture {
  protected:
    SpriteRenderer* place(SpritePtr sprite, Vec3 pos, int order = 0) {
        GameObject* go = GameObject::create("Sprite");
        go->transform().setPosition(pos);
        auto* r = go->addComponent<SpriteRenderer>(std::move(sprite));
        r->setSortingOrder(order);
        return r;
    }
};

TEST_F(RendererTest, RotatedMirroredScaledSpriteCoversTheExpectedPixels) {
    // 2 x 1 units, red on the left half. Mirrored in x, squashed to half height, turned 90 degrees:
    // local (x, y) lands at (-0.5 y, -x), so the red half ends up on top, the whole 0.5 units wide.
    SpriteRenderer* r = place(qc_test::twoToneSprite(kRed, kGreen, {2, 1}), {0, 0, 0});
    r->transform().setLocalScale({-1, 0.5f, 1});
    r->transform().setRotationZ(90);
    draw();

    EXPECT_TRUE(near(at({0, 0.5f}), kRed));
    EXPECT_TRUE(near(at({0.18f, 0.9f}), kRed));
    EXPECT_TRUE(near(at({0, -0.5f}), kGreen));
    EXPECT_TRUE(near(at({-0.18f, -0.9f}), kGreen));
    EXPECT_TRUE(near(at({0.35f, 0}), qc_test::kBackground));  // narrower than it is long
    EXPECT_TRUE(near(at({0, 1.15f}), qc_test::kBackground));  // 2 units long, no more

    // Without the mirror the same turn puts red at the bottom.
    r->transform().setLocalScale({1, 0.5f, 1});
    draw();
    EXPECT_TRUE(near(at({0, 0.5f}), kGreen));
    EXPECT_TRUE(near(at({0, -0.5f}), kRed));
}

TEST_F(RendererTest, TheAcceleratedOffscreenBackEndDrawsWhatTheSoftwareOneDraws) {
#if defined(__SANITIZE_ADDRESS__)
    // The GL driver is unloaded at exit with blocks the leak check then reports as ours.
    GTEST_SKIP() << "the GL driver's allocations read as leaks under the address sanitizer";
#endif
    // Turned, mirrored, squashed and upright sprites, overlapping in sorting order, and a line.
    SpriteRenderer* turned = place(qc_test::twoToneSprite(kRed, kGreen, {2, 1}), {0, 1, 0}, 1);
    turned->transform().setLocalScale({-1, 0.5f, 1});
    turned->transform().setRotationZ(30);
    place(qc_test::twoToneSprite(kBlue, kGreen, {1.5f, 1}), {-0.5f, 1.2f, 0}, 0);
    place(qc_test::twoToneSprite(kGreen, kRed, {1, 1}), {1, -2, 0}, 0)->transform().setLocalScale({-1, 1, 1});
    auto* line = GameObject::create("Line")->addComponent<LineRenderer>();
    line->setPositions({{-2, -3, 0}, {0, -1, 0}, {2, -3, 0}});
    line->setWidth(0.15f);
    line->setColor(kBlue);

    Texture2D software = draw();
    ASSERT_TRUE(renderer->openOffscreen(540, 960, true));
    if (!renderer->sdl()->accelerated()) GTEST_SKIP() << "no accelerated offscreen renderer here";
    const auto [inked, differing] = qc_test::compareFrames(software, draw(), 0.25f);
    EXPECT_GT(inked, 20000);
    // Only the one-pixel rims of slanted edges may differ between the two rasterisers; a sprite
    // turned or mirrored differently would differ over its whole area.
    EXPECT_LT(differing, inked / 20) << differing << " of " << inked << " drawn pixels differ";
}

TEST_F(RendererTest, TurnedSpritesAreTintedAndBlendedOverWhatLiesBelow) {
    // Upright blue below, a red square turned 45 degrees and half transparent above it, and one turned
    // with a green tint on the black background.
    place(qc_test::solidSprite(kBlue, {3, 3}), {0, 2, 0}, 0);
    SpriteRenderer* glass = place(qc_test::solidSprite(kRed, {2, 2}), {0, 2, 0}, 1);
    glass->transform().setRotationZ(45);
    glass->setColor(Color{1, 1, 1, 0.5f});
    SpriteRenderer* tinted = place(qc_test::solidSprite(Color::white(), {1, 1}), {0, -2, 0}, 0);
    tinted->transform().setRotationZ(30);
    tinted->setColor(kGreen);
    draw();
    EXPECT_TRUE(near(at({0, 2}), Color{0.5f, 0, 0.5f, 1}, 0.08f)) << "half red over blue";
    EXPECT_TRUE(near(at({1.35f, 3.35f}), kBlue)) << "outside the turned square, the blue shows";
    EXPECT_TRUE(near(at({0, -2}), kGreen));
    EXPECT_TRUE(near(at({0.7f, -1.3f}), qc_test::kBackground)) << "beyond the turned corner";
}

TEST_F(RendererTest, FlipXMirrorsThePictureAboutThePivot) {
    SpriteRenderer* r = place(qc_test::twoToneSprite(kRed, kGreen, {2, 1}), {0, 0, 0});
    r->setFlipX(true);
    draw();
    EXPECT_TRUE(near(at({-0.5f, 0}), kGreen));
    EXPECT_TRUE(near(at({0.5f, 0}), kRed));
}

TEST_F(RendererTest, SortingOrderDecidesWhichOverlappingSpriteIsSeen) {
    struct Case {
        int redOrder, blueOrder;
        bool redCreatedFirst;
        float redZ, blueZ;
        Color seen;
    };
    const Case cases[] = {
        {1, 0, true, 0, 0, kRed},    {1, 0, false, 0, 0, kRed}, {0, 1, true, 0, 0, kBlue},
        {-5, 2, false, 0, 0, kBlue}, {0, 0, true, 0, 0, kBlue},  // equal orders: creation order
        {0, 0, false, 0, 0, kRed},   {0, 0, true, 0, 3, kRed},   // equal orders: the nearer z on top
        {2, 1, true, 5, -5, kRed},                               // the order outranks z
    };
    for (const Case& c : cases) {
        SpriteRenderer* first = c.redCreatedFirst
                                    ? place(qc_test::solidSprite(kRed), {0, 0, c.redZ}, c.redOrder)
                                    : place(qc_test::solidSprite(kBlue), {0, 0, c.blueZ}, c.blueOrder);
        SpriteRenderer* second = c.redCreatedFirst
                                     ? place(qc_test::solidSprite(kBlue), {0, 0, c.blueZ}, c.blueOrder)
                                     : place(qc_test::solidSprite(kRed), {0, 0, c.redZ}, c.redOrder);
        draw();
        EXPECT_TRUE(near(at({0, 0}), c.seen))
            << "red " << c.redOrder << " blue " << c.blueOrder << " red first " << c.redCreatedFirst << " z "
            << c.redZ << "/" << c.blueZ;
        GameObject::destroy(&first->gameObject());
        GameObject::destroy(&second->gameObject());
        engine.step(1 / 60.f);
    }
}

TEST_F(RendererTest, BakedTextureMatchesItsSizeOnScreenAtTwoWindowSizes) {
    // 1.5 x 1 units; the view is 10 units tall, so 96 and then 192 pixels a unit.
    SpritePtr sprite = qc_test::solidSprite(kRed, {1.5f, 1});
    place(sprite, {0, 0, 0});
    for (int height : {960, 1920}) {
        ASSERT_TRUE(renderer->openOffscreen(height * 9 / 16, height));
        draw();
        float ppu = static_cast<float>(height) / 10.f;
        int w = 0, h = 0;
        ASSERT_TRUE(renderer->bakedSize(*sprite, w, h));
        EXPECT_NEAR(w, 1.5f * ppu, 1.f) << height;
        EXPECT_NEAR(h, 1.0f * ppu, 1.f) << height;
        // And the drawn sprite is that big: count its pixels across the middle row.
        int row = static_cast<int>(camera->worldToScreenPoint({0, 0, 0}).y), covered = 0;
        for (int x = 0; x < frame.width(); ++x) covered += near(frame.getPixel(x, row), kRed) ? 1 : 0;
        EXPECT_NEAR(covered, w, 1.f) << height;
    }
}

TEST_F(RendererTest, ASpriteShownLargerIsBakedAgainAndKeptWhenItShrinks) {
    SpritePtr sprite = qc_test::solidSprite(kRed);
    SpriteRenderer* r = place(sprite, {0, 0, 0});
    draw();
    int w0 = 0, h0 = 0;
    ASSERT_TRUE(renderer->bakedSize(*sprite, w0, h0));
    r->transform().setLocalScale({3, 3, 1});
    draw();
    int w1 = 0, h1 = 0;
    renderer->bakedSize(*sprite, w1, h1);
    EXPECT_GE(w1, 3 * w0 - 1);
    uint64_t bakes = renderer->stats().totalBakes;
    r->transform().setLocalScale({1, 1, 1});
    draw();
    int w2 = 0, h2 = 0;
    renderer->bakedSize(*sprite, w2, h2);
    EXPECT_EQ(w2, w1);
    EXPECT_EQ(renderer->stats().totalBakes, bakes);
    draw();
    EXPECT_EQ(renderer->stats().bakes, 0);  // an unchanged frame bakes nothing
}

TEST_F(RendererTest, APrebakeBakesWhatLaterFramesShowSoTheyBakeNothing) {
    // 96 pixels a unit at orthographic size 5. A pooled pop-up, hidden at scale 0, grows to 1.5 under
    // its animator; a sprite also shown at rest by another renderer keeps its rest size; a sprite
    // picked only when shown is baked as the renderer that will show it.
    auto pop = std::make_shared<AnimationClip>("pop", 0.3f, false);
    pop->scale("pic", {{0.f, Vec3{0, 0, 1}}, {0.1f, Vec3{1.5f, 1.5f, 1}}, {0.3f, Vec3{1, 1, 1}}});
    SpritePtr burst = qc_test::solidSprite(kRed), shared = qc_test::solidSprite(kGreen),
              later = qc_test::solidSprite(kBlue, {0.5f, 0.5f});
    GameObject* pooled = GameObject::create("Pooled");
    GameObject* pic = GameObject::create("pic", &pooled->transform());
    pic->transform().setLocalScale({0, 0, 1});
    SpriteRenderer* burstRenderer = pic->addComponent<SpriteRenderer>(burst);
    pooled->addComponent<Animator>()->addClip(pop);
    GameObject* other = GameObject::create("pic2", &pooled->transform());
    other->addComponent<SpriteRenderer>(shared);
    pooled->setActive(false);
    place(shared, {2, 2, 0});  // at rest, 96 pixels

    GameObject* hidden[] = {pooled};
    renderer->prebakeLike(later, *burstRenderer, 5.f);
    renderer->prebake(5.f, hidden);
    int w = 0, h = 0;
    ASSERT_TRUE(renderer->bakedSize(*burst, w, h));
    EXPECT_NEAR(w, 144, 1) << "the largest scale its clip gives it";
    ASSERT_TRUE(renderer->bakedSize(*shared, w, h));
    EXPECT_NEAR(w, 96, 1) << "also shown at rest: its rest size";
    ASSERT_TRUE(renderer->bakedSize(*later, w, h));
    EXPECT_NEAR(w, 72, 1) << "half a unit at the largest scale of the renderer that shows it";

    pooled->setActive(true);
    pooled->getComponent<Animator>()->play("pop");
    burstRenderer->setSprite(later);
    draw();
    EXPECT_EQ(renderer->stats().bakes, 0);
    for (int i = 0; i < 20; ++i) {
        engine.step(1.f / 60.f);
        burstRenderer->setSprite(i % 2 ? burst : later);
        draw();
        EXPECT_EQ(renderer->stats().bakes, 0) << "frame " << i;
    }
}

TEST_F(RendererTest, ASpriteShownAtRestAndGrownForAMomentDrawsTheGrowthFromABakeMadeAhead) {
    // A bar at rest (96 x 48 pixels) popped to 2 x 3 its size, by its animator's clip or by code (a
    // heal's pop), then eased back: the frames showing it grown neither bake nor allocate, they cover
    // the grown size, and the rest picture keeps its own size.
    for (const bool byCode : {false, true}) {
        SCOPED_TRACE(byCode ? "popped by code" : "grown by its clip");
        SpritePtr bar = qc_test::solidSprite(kRed, {1, 0.5f});
        GameObject* holder = GameObject::create("Holder");
        GameObject* pic = GameObject::create("pic", &holder->transform());
        pic->addComponent<SpriteRenderer>(bar);
        auto still = std::make_shared<AnimationClip>("still", 0.1f, false);  // the default state
        still->scale("pic", {{0.f, Vec3{1, 1, 1}}});
        auto grow = std::make_shared<AnimationClip>("grow", 0.5f, false);
        grow->scale("pic", {{0.f, Vec3{2, 3, 1}}, {0.5f, Vec3{1, 1, 1}}});
        if (!byCode) {
            auto* animator = holder->addComponent<Animator>();
            animator->addClip(still);
            animator->addClip(grow);
            // What an animator grows counts as shown at rest where another renderer shows it so.
            GameObject* other = GameObject::create("other", &holder->transform());
            other->transform().setLocalPosition({-1.5f, 3, 0});
            other->addComponent<SpriteRenderer>(bar);
        }
        const Renderer::Grown pop{&pic->transform(), {2, 3}};
        renderer->prebake(5.f, {}, {}, {}, std::span(&pop, byCode ? 1 : 0));
        int w = 0, h = 0;
        ASSERT_TRUE(renderer->bakedSize(*bar, w, h));
        EXPECT_NEAR(w, 96, 1);
        EXPECT_NEAR(h, 48, 1);
        draw();

        if (byCode)
            pic->transform().setLocalScale({2, 3, 1});
        else
            holder->getComponent<Animator>()->play("grow");
        for (int i = 0; i < 32; ++i) {
            if (byCode) {
                const float t = static_cast<float>(i) / 31.f;
                pic->transform().setLocalScale({2 - t, 3 - 2 * t, 1});
            } else {
                engine.step(1.f / 60.f);
            }
            const uint64_t before = HeapCounter::mallocs.load() + HeapCounter::news.load();
            renderer->drawFrame();
            const uint64_t made = HeapCounter::mallocs.load() + HeapCounter::news.load() - before;
            EXPECT_EQ(renderer->stats().bakes, 0) << "frame " << i;
            if (HeapCounter::kCounted) {
                EXPECT_EQ(made, 0u) << "frame " << i;
            }
            if (i == 0) {
                ASSERT_TRUE(renderer->readFrame(frame));
                EXPECT_TRUE(near(at({0.95f, 0.7f}), kRed)) << "drawn at its grown size";
                EXPECT_TRUE(near(at({-0.95f, -0.7f}), kRed));
                EXPECT_TRUE(near(at({1.1f, 0}), qc_test::kBackground));
            }
        }
        ASSERT_TRUE(renderer->bakedSize(*bar, w, h));
        EXPECT_NEAR(w, 96, 1) << "the still picture is not sampled down from the grown one";
        EXPECT_NEAR(h, 48, 1);
        GameObject::destroy(holder);
        engine.step(1.f / 60.f);
    }
}

TEST_F(RendererTest, APooledEffectPlacedUnderSeveralPartsIsBakedForTheLargestOfThem) {
    // A burst shown on whichever zone an arrow strikes: the smaller zones are named first, so a want
    // of theirs must not pass for a still showing that keeps the largest zone's size from counting.
    auto pop = std::make_shared<AnimationClip>("pop", 0.3f, false);
    pop->scale("pic", {{0.f, Vec3{0.5f, 0.5f, 1}}, {0.1f, Vec3{1.5f, 1.5f, 1}}, {0.3f, Vec3{0, 0, 1}}});
    SpritePtr burst = qc_test::solidSprite(kRed);
    GameObject* pooled = GameObject::create("Burst");
    GameObject* pic = GameObject::create("pic", &pooled->transform());
    pic->addComponent<SpriteRenderer>(burst);
    pooled->addComponent<Animator>()->addClip(pop);
    pooled->setActive(false);
    std::vector<Renderer::Placed> placed;
    Transform* largest = nullptr;
    for (float size : {0.5f, 1.f, 2.f}) {
        GameObject* zone = GameObject::create("zone");
        zone->transform().setLocalScale({size, size, 1});
        placed.push_back({pooled, &zone->transform()});
        largest = &zone->transform();
    }
    renderer->prebake(5.f, {}, {}, placed);
    int w = 0, h = 0;
    ASSERT_TRUE(renderer->bakedSize(*burst, w, h));
    EXPECT_NEAR(w, 96 * 2 * 1.5f, 1) << "the largest zone at the largest scale of the clip";

    pooled->transform().setParent(largest, false);
    pooled->setActive(true);
    pooled->getComponent<Animator>()->play("pop");
    for (int i = 0; i < 18; ++i) {
        engine.step(1.f / 60.f);
        draw();
        EXPECT_EQ(renderer->stats().bakes, 0) << "frame " << i;
    }
}

TEST_F(RendererTest, ASpriteThatNoLongerExistsGivesUpItsTexture) {
    SpritePtr kept = qc_test::solidSprite(kGreen);
    place(kept, {-1, 0, 0});
    SpriteRenderer* passing = place(qc_test::solidSprite(kRed), {1, 0, 0});
    draw();
    EXPECT_EQ(renderer->stats().bakedSprites, 2);
    GameObject::destroy(&passing->gameObject());  // its renderer held the only reference
    engine.step(1 / 60.f);
    for (int i = 0; i < 130; ++i) renderer->drawFrame();
    EXPECT_EQ(renderer->stats().bakedSprites, 1);
    int w = 0, h = 0;
    EXPECT_TRUE(renderer->bakedSize(*kept, w, h));
    draw();
    EXPECT_TRUE(near(at({-1, 0}), kGreen));
    EXPECT_EQ(renderer->stats().bakes, 0);
}

TEST_F(RendererTest, LineRendererDrawsAThickPolyline) {
    GameObject* go = GameObject::create("Line");
    auto* line = go->addComponent<LineRenderer>();
    line->setPositions({{-2, 0, 0}, {0, 0, 0}, {0, 2, 0}});
    line->setWidth(0.2f);
    line->setColor(kGreen);
    draw();
    EXPECT_TRUE(near(at({-1, 0}), kGreen));
    EXPECT_TRUE(near(at({-1, 0.07f}), kGreen));
    EXPECT_TRUE(near(at({-1, 0.2f}), qc_test::kBackground));
    EXPECT_TRUE(near(at({0, 1}), kGreen));
    EXPECT_TRUE(near(at({0.2f, 1}), qc_test::kBackground));
    EXPECT_TRUE(near(at({1, 0}), qc_test::kBackground));

    // Local points follow the object.
    line->setUseWorldSpace(false);
    go->transform().setPosition({1, -1, 0});
    draw();
    EXPECT_TRUE(near(at({0, -1}), kGreen));
    EXPECT_TRUE(near(at({-1, 0}), qc_test::kBackground));
}

TEST_F(RendererTest, AMissingSpriteDrawsTheVisiblePlaceholder) {
    place(Resources::loadSprite("Nowhere/missing_sprite"), {0, 0, 0});
    draw();
    // The placeholder is magenta and white checks; at least the magenta ones must show.
    int magenta = 0;
    for (float x = -0.45f; x < 0.5f; x += 0.1f)
        for (float y = -0.45f; y < 0.5f; y += 0.1f) magenta += near(at({x, y}), Color(1, 0, 1)) ? 1 : 0;
    EXPECT_GT(magenta, 20);
}

TEST_F(RendererTest, DisabledInactiveAndDestroyedRenderersAreNotDrawn) {
    SpriteRenderer* a = place(qc_test::solidSprite(kRed), {-1.5f, 0, 0});
    SpriteRenderer* b = place(qc_test::solidSprite(kRed), {0, 0, 0});
    SpriteRenderer* c = place(qc_test::solidSprite(kRed), {1.5f, 0, 0});
    a->setEnabled(false);
    b->gameObject().setActive(false);
    GameObject::destroy(&c->gameObject());
    draw();
    for (float x : {-1.5f, 0.f, 1.5f}) EXPECT_TRUE(near(at({x, 0}), qc_test::kBackground)) << x;
}

TEST_F(RendererTest, ALandscapeWindowShowsACentredPortraitViewBetweenBars) {
    camera->setBackgroundColor(kBlue);
    ASSERT_TRUE(renderer->openOffscreen(1920, 1080));
    EXPECT_EQ(Screen::height(), 1080);
    EXPECT_EQ(Screen::width(), 608);
    EXPECT_EQ(Screen::viewRect().x, (1920 - 608) / 2);
    renderer->drawFrame();
    Texture2D whole;
    ASSERT_TRUE(renderer->sdl()->readPixels(whole, {0, 0, 1920, 1080}));
    EXPECT_TRUE(near(whole.getPixel(100, 540), Color::black()));
    EXPECT_TRUE(near(whole.getPixel(1800, 540), Color::black()));
    EXPECT_TRUE(near(whole.getPixel(960, 540), kBlue));
    Texture2D view;
    ASSERT_TRUE(renderer->readFrame(view));
    EXPECT_EQ(view.width(), 608);
    EXPECT_EQ(view.height(), 1080);
}

TEST_F(RendererTest, RequestedScreenshotIsAPngOfTheView) {
    place(qc_test::solidSprite(kRed), {0, 0, 0});
    auto file =
        std::filesystem::temp_directory_path() / ("qc_render_shot_" + std::to_string(::getpid()) + ".png");
    renderer->setDrawEachFrame(false);
    renderer->requestScreenshot(file);
    engine.step(1 / 60.f);  // the render hook draws a requested frame even when not drawing each frame
    ASSERT_TRUE(renderer->lastScreenshotWritten());
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    Texture2D png;
    ASSERT_TRUE(png.loadImage(bytes));
    EXPECT_EQ(png.width(), 540);
    EXPECT_EQ(png.height(), 960);
    EXPECT_TRUE(near(png.getPixel(270, 480), kRed));
    EXPECT_TRUE(near(png.getPixel(10, 10), qc_test::kBackground));
    std::filesystem::remove(file);
}

TEST(RendererBackends, AWindowOnTheSoftwareRendererShowsTheFrameDrawnOnTheCpu) {
    const char* old = std::getenv("SDL_VIDEODRIVER");
    std::string saved = old ? old : "";
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The driver's own window pixels, not SDL's stand-in for them through a GL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    struct HintReset {
        ~HintReset() { SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION); }
    } reset;
    {
        Engine engine;
        Renderer& renderer = engine.system<Renderer>();
        WindowOptions options;
        options.hidden = true;
        options.vsync = false;
        options.allowAccelerated = false;
        const bool opened = renderer.openWindow(options);
        if (old)
            setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
        else
            unsetenv("SDL_VIDEODRIVER");
        if (!opened) GTEST_SKIP() << "no offscreen video driver here";
        ASSERT_FALSE(renderer.sdl()->accelerated());
        GameObject* cam = GameObject::create("Main Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition({0, 0, -10});
        auto* camera = cam->addComponent<Camera>();
        camera->setOrthographicSize(5);
        camera->setBackgroundColor(kBlue);
        GameObject::create("Sprite")->addComponent<SpriteRenderer>(qc_test::solidSprite(kRed, {2, 2}));

        // What the window shows after the frame is presented, read from the window itself.
        auto shown = [&](int x, int y) {
            Texture2D whole;
            int w = 0, h = 0;
            renderer.sdl()->outputSize(w, h);
            EXPECT_TRUE(renderer.sdl()->readPixels(whole, {0, 0, w, h}));
            return whole.empty() ? Color::clear() : whole.getPixel(x, whole.height() - 1 - y);
        };
        renderer.drawFrame();
        EXPECT_TRUE(near(shown(270, 480), kRed));
        EXPECT_TRUE(near(shown(20, 20), kBlue));

        // A resized window gets a frame of its new size.
        SDL_SetWindowSize(renderer.sdl()->window(), 300, 600);
        renderer.drawFrame();
        int w = 0, h = 0;
        renderer.sdl()->outputSize(w, h);
        ASSERT_EQ(w, 300);
        EXPECT_TRUE(near(shown(150, 300), kRed));
        EXPECT_TRUE(near(shown(5, 5), kBlue));
    }
}

TEST(RendererBackends, TheNullBackEndDrawsNothingAndTheFrameRunsOn) {
    Engine engine;
    Renderer& renderer = engine.system<Renderer>();
    GameObject* cam = GameObject::create("Camera");
    cam->addComponent<Camera>();
    GameObject::create("Sprite")->addComponent<SpriteRenderer>(qc_test::solidSprite(kRed));
    engine.run(3, 1 / 60.f);
    EXPECT_EQ(renderer.backend(), Renderer::Backend::Null);
    EXPECT_EQ(renderer.stats().frames, 0u);
    Texture2D frame;
    EXPECT_FALSE(renderer.readFrame(frame));
    EXPECT_EQ(engine.frameCount(), 3);
}

TEST(RendererBackends, AWindowThatCannotBeCreatedIsLoggedAndTheRendererKeepsRunning) {
    Engine engine;
    Renderer& renderer = engine.system<Renderer>();
    const char* old = std::getenv("SDL_VIDEODRIVER");
    std::string saved = old ? old : "";
    setenv("SDL_VIDEODRIVER", "no-such-video-driver", 1);
    EXPECT_FALSE(renderer.openWindow(WindowOptions{}));
    if (old)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(renderer.backend(), Renderer::Backend::Null);
    // The offscreen fallback still draws.
    ASSERT_TRUE(renderer.openOffscreen(90, 160));
    engine.step(1 / 60.f);
    EXPECT_EQ(renderer.stats().frames, 1u);
}

}  // namespace
