// Frame cost of the software renderer at 1080 x 1920: 300 sprites, 20 lines and 30 UI labels.
// Prints render_ms_median, render_ms_p99 and labels_rerendered_per_frame with every sprite turning
// each frame and no label changing; then the same with upright sprites, and with one label changing
// every frame. Also counts the heap allocations made while drawing (allocations_per_frame, malloc and
// new alike).
// Then the real play screen: the "GamePlay" scene with its HUD, the bot fighting a round (hero, enemy,
// staircase, arrows in flight), drawn at 540 x 960 and 1080 x 1920 on the software and the accelerated
// renderer, and at 540 x 960 in a hidden window on the software renderer (drawn and shown): play_ms_median,
// play_ms_p99, play_allocations_per_frame and play_allocations_per_steady_frame (frames that bake no
// sprite and render no new text) for each. `render_frame play` measures only the play screen.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include <SDL.h>

#include "app/AutoplaySession.h"
#include "bench/AllocationHooks.h"
#include "content/ContentData.h"
#include "content/gameplay/GameplayScene.h"
#include "content/sound/Sounds.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/VectorArt.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/match/GameManager.h"

using namespace eng;

// Only the timed draws count: the heap count's change over each drawFrame (malloc, calloc, realloc
// and every new, whose block is a malloc).
namespace {
uint64_t heapCount() {
    return (eng::HeapCounter::kMallocCounted ? gMallocs : gNews).load(std::memory_order_relaxed);
}
}  // namespace

namespace {

struct Figures {
    double median = 0, p99 = 0, rerendered = 0, allocations = 0;
};

Figures measure(Engine& engine, Renderer& renderer, std::vector<Ref<SpriteRenderer>>& sprites, bool turning,
                Text* changing, int frames) {
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(frames));
    long rerendered = 0;
    unsigned long long allocations = 0;
    if (changing) {
        // The label's text is seen once before: what is measured is a number changing, not a new label.
        changing->setText("得分 : 0");
        engine.step(1.f / 60.f);
        renderer.drawFrame();
    }
    for (int f = 0; f < frames; ++f) {
        // The world moves as a match would: every sprite turns a little, or slides while upright.
        for (size_t i = 0; i < sprites.size(); ++i) {
            SpriteRenderer* s = sprites[i].get();
            if (!s) continue;
            Transform& t = s->transform();
            if (turning)
                t.setRotationZ(t.rotationZ() + 0.5f + static_cast<float>(i % 7) * 0.5f);
            else
                t.setPosition(t.position() + Vec3{f % 2 ? 0.01f : -0.01f, 0, 0});
        }
        if (changing) changing->setText("得分 : " + std::to_string(f));
        engine.step(1.f / 60.f);
        const uint64_t before = heapCount();
        gMeasuring = true;
        auto t0 = std::chrono::steady_clock::now();
        renderer.drawFrame();
        auto t1 = std::chrono::steady_clock::now();
        gMeasuring = false;
        allocations += heapCount() - before;
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        rerendered += renderer.stats().labelsRerendered;
    }
    std::sort(ms.begin(), ms.end());
    Figures out;
    out.median = ms[ms.size() / 2];
    out.p99 = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    out.rerendered = static_cast<double>(rerendered) / frames;
    out.allocations = static_cast<double>(allocations) / frames;
    return out;
}

void syntheticScene();

// The play screen at one size on one renderer: a round fought by the bot, each frame drawn and timed
// once the bakes of the first seconds are done.
constexpr int kMeasuredFrames = 600;

struct PlayFigures {
    bool ok = false;
    std::string renderer;
    bool accelerated = false;
    double median = 0, p99 = 0, allocations = 0;
    int sprites = 0, lines = 0, labels = 0, images = 0;
    // Frames that neither baked a sprite nor rendered a label (a new text): their allocations.
    int steadyFrames = 0;
    unsigned long long steadyAllocations = 0;
};

PlayFigures measurePlayScreen(int width, int height, bool accelerated, bool window) {
    constexpr int kWarmFrames = 240, kMeasured = kMeasuredFrames;
    PlayFigures out;
    AudioSystem::useNullBackend();
    PlayerPrefs::deleteAll();
    Random::seed(20261224);
    Engine engine;
    Renderer& renderer = engine.system<Renderer>();
    Screen::setWindowSize(width, height);
    renderer.setDrawEachFrame(false);
    if (window) {
        // A hidden window of SDL's offscreen video driver (unless another is asked for): the frame is
        // drawn, uploaded and shown as on a desktop without GL.
        if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // The driver's own window pixels, not SDL's stand-in through a GL texture (a desktop without
        // GL has no such stand-in either).
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        WindowOptions options;
        options.width = width;
        options.height = height;
        options.hidden = true;
        options.vsync = false;
        options.resizable = false;
        options.allowAccelerated = accelerated;
        if (!renderer.openWindow(options)) return out;
    } else if (!renderer.openOffscreen(width, height, accelerated)) {
        return out;
    }
    registerContentData();
    content::registerSounds();
    content::registerGameplayScene();
    if (!engine.loadSceneNow(std::string(content::kGamePlayScene))) return out;
    std::vector<double> ms;
    ms.reserve(kMeasured);
    unsigned long long allocations = 0;
    int roundFrames = 0;
    app::AutoplaySession session(engine, 1.f, 7, [&] {
        engine.step(1.f / 60.f);
        if (!GameManager::is_gameStart) return true;
        ++roundFrames;
        const bool measured = roundFrames > kWarmFrames;
        const uint64_t before = heapCount();
        gMeasuring = measured;
        auto t0 = std::chrono::steady_clock::now();
        renderer.drawFrame();
        auto t1 = std::chrono::steady_clock::now();
        gMeasuring = false;
        const uint64_t drawn = heapCount() - before;
        const RenderStats& st = renderer.stats();
        if (measured) {
            allocations += drawn;
            ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            if (st.bakes == 0 && st.labelsRerendered == 0) {
                ++out.steadyFrames;
                out.steadyAllocations += drawn;
            }
        }
        out.sprites = std::max(out.sprites, st.sprites);
        out.lines = std::max(out.lines, st.lines);
        out.labels = std::max(out.labels, st.labels);
        out.images = std::max(out.images, st.images);
        return ms.size() < static_cast<size_t>(kMeasured);
    });
    if (!session.begin()) return out;
    app::MissionResult r;
    while (ms.size() < static_cast<size_t>(kMeasured) && session.playMission(r)) {
    }
    GameManager::is_gameStart = false;
    if (ms.empty()) return out;
    std::sort(ms.begin(), ms.end());
    out.ok = true;
    out.median = ms[ms.size() / 2];
    out.p99 = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    out.allocations = static_cast<double>(allocations) / static_cast<double>(ms.size());
    if (const SdlBackend* sdl = renderer.sdl()) {
        out.renderer = sdl->rendererName();
        out.accelerated = sdl->accelerated();
    }
    return out;
}

void playScreens() {
    log::setLevel(spdlog::level::warn);
    const struct {
        int w, h;
        bool accelerated, window;
    } cases[] = {{540, 960, false, false},
                 {1080, 1920, false, false},
                 {540, 960, true, false},
                 {1080, 1920, true, false},
                 {540, 960, false, true}};
    for (const auto& c : cases) {
        PlayFigures f = measurePlayScreen(c.w, c.h, c.accelerated, c.window);
        if (!f.ok) {
            std::printf("play screen %dx%d %s%s: not measured (no renderer or no round)\n", c.w, c.h,
                        c.window ? "window " : "", c.accelerated ? "accelerated" : "software");
            continue;
        }
        std::printf(
            "play screen %dx%d%s on %s (%s), up to %d sprites %d lines %d images %d labels: play_ms_median "
            "%.3f "
            "play_ms_p99 %.3f play_allocations_per_frame %.3f play_allocations_per_steady_frame %.3f (%d of "
            "%d frames bake nothing and render no new text)\n",
            c.w, c.h, c.window ? " window (shown each frame)" : "", f.renderer.c_str(),
            f.accelerated ? "accelerated" : "software", f.sprites, f.lines, f.images, f.labels, f.median,
            f.p99, f.allocations,
            f.steadyFrames ? static_cast<double>(f.steadyAllocations) / f.steadyFrames : 0.0, f.steadyFrames,
            static_cast<int>(kMeasuredFrames));
    }
}

}  // namespace

// "play" measures only the play screens.
int main(int argc, char** argv) {
    if (argc < 2 || std::string(argv[1]) != "play") syntheticScene();
    playScreens();
    return 0;
}

namespace {

void syntheticScene() {
    Engine engine;
    Renderer& renderer = engine.system<Renderer>();
    renderer.setDrawEachFrame(false);  // only the timed draws below
    if (!renderer.openOffscreen(1080, 1920)) {
        std::fprintf(stderr, "no offscreen renderer\n");
        return;
    }
    Random rng(42);

    GameObject* cam = GameObject::create("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({0, 0, -10});
    cam->addComponent<Camera>()->setOrthographicSize(5);

    std::vector<SpritePtr> arts;
    const Color colours[] = {VectorArt::Palette::red(),    VectorArt::Palette::orange(),
                             VectorArt::Palette::yellow(), VectorArt::Palette::green(),
                             VectorArt::Palette::blue(),   VectorArt::Palette::purple()};
    for (int i = 0; i < 12; ++i) {
        Color c = colours[i % 6];
        arts.push_back(VectorArt::makeSprite("art" + std::to_string(i), {0.4f + 0.05f * i, 0.4f + 0.03f * i},
                                             [c, i](VectorArt& a) {
                                                 if (i % 2)
                                                     a.circle(50, 50, 44).shaded(c, 6, 94);
                                                 else
                                                     a.roundedRect(5, 5, 90, 90, 16).shaded(c, 5, 95);
                                             }));
    }
    std::vector<Ref<SpriteRenderer>> sprites;
    for (int i = 0; i < 300; ++i) {
        GameObject* go = GameObject::create("Sprite");
        go->transform().setPosition({rng.rangeFloat(-2.6f, 2.6f), rng.rangeFloat(-4.8f, 4.8f), 0});
        go->transform().setRotationZ(rng.rangeFloat(0, 360));
        if (i % 5 == 0) go->transform().setLocalScale({-1, 1, 1});
        auto* r = go->addComponent<SpriteRenderer>(arts[static_cast<size_t>(i) % arts.size()]);
        r->setSortingOrder(rng.rangeExclusive(0, 10));
        sprites.emplace_back(r);
    }
    for (int i = 0; i < 20; ++i) {
        auto* line = GameObject::create("Line")->addComponent<LineRenderer>();
        std::vector<Vec3> points;
        for (int k = 0; k < 5; ++k)
            points.push_back({rng.rangeFloat(-2.5f, 2.5f), rng.rangeFloat(-4.5f, 4.5f), 0});
        line->setPositions(points);
        line->setStartWidth(0.08f);
        line->setEndWidth(0.03f);
        line->setColor(colours[i % 6]);
        line->setSortingOrder(5);
    }
    GameObject* canvasObject = GameObject::create("Canvas");
    canvasObject->addComponent<Canvas>()->rectTransform();
    std::vector<Text*> labels;
    for (int i = 0; i < 30; ++i) {
        GameObject* go = GameObject::create("Label", &canvasObject->transform());
        auto* rt = go->addComponent<RectTransform>();
        rt->setSizeDelta({500, 80});
        rt->setAnchoredPosition({i % 2 ? 260.f : -260.f, 900.f - 60.f * static_cast<float>(i)});
        auto* t = go->addComponent<Text>();
        t->setText(i % 3 ? "关卡 : " + std::to_string(i) + "  金币 : 120"
                         : "Score " + std::to_string(i * 10));
        t->setFontSize(40);
        labels.push_back(t);
    }

    for (int i = 0; i < 30; ++i) {  // warm up: bakes, label renders, pools
        engine.step(1.f / 60.f);
        renderer.drawFrame();
    }
    Figures turning = measure(engine, renderer, sprites, true, nullptr, 200);
    Figures changing = measure(engine, renderer, sprites, true, labels[0], 200);
    for (auto& s : sprites) s->transform().setRotationZ(0);
    Figures upright = measure(engine, renderer, sprites, false, nullptr, 200);
    const SdlBackend* sdl = renderer.sdl();
    std::printf("renderer %s (%s) 1080x1920, %d sprites, %d lines, %d labels drawn per frame\n",
                sdl->rendererName().c_str(), sdl->accelerated() ? "accelerated" : "software",
                renderer.stats().sprites, renderer.stats().lines, renderer.stats().labels);
    std::printf("render_ms_median %.3f\n", turning.median);
    std::printf("render_ms_p99 %.3f\n", turning.p99);
    std::printf("labels_rerendered_per_frame %.3f\n", turning.rerendered);
    std::printf("allocations_per_frame %.3f\n", turning.allocations);
    auto line = [](const char* what, const Figures& f) {
        std::printf(
            "%s: render_ms_median %.3f render_ms_p99 %.3f labels_rerendered_per_frame %.3f "
            "allocations_per_frame %.3f\n",
            what, f.median, f.p99, f.rerendered, f.allocations);
    };
    line("one label changing every frame", changing);
    line("upright sprites (blitted)", upright);
    std::printf("sprite_bakes_total %llu\n", static_cast<unsigned long long>(renderer.stats().totalBakes));
}

}  // namespace
