// Frame cost of the busiest meta screen, the bow shop with every bow's cell, on the software renderer
// at 1080 x 1920 over the real "GamePlay" scene. Prints render_ms_median, render_ms_p99 and
// labels_rerendered_per_frame with nothing changing, then the same for the hero screen.
// `shop_frame --shots DIR` also writes both screens (and the coin tab) as PNGs, portrait and in a
// 1280 x 720 landscape window, with coins in flight after a purchase, a bundle and an upgrade.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "content/ContentData.h"
#include "content/gameplay/GameplayScene.h"
#include "content/screens/meta/HeroScreen.h"
#include "content/screens/meta/ShopScreen.h"
#include "content/sound/Sounds.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/FindObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "game/data/GameTool.h"
#include "game/framework/Localization.h"
#include "game/match/GameManager.h"
#include "game/screens/CellShop.h"
#include "game/screens/MyCoinItem.h"
#include "game/screens/ShopController.h"
#include "game/screens/UIController.h"
#include "game/screens/Upgrade.h"

using namespace eng;

namespace {

struct Figures {
    double median = 0, p99 = 0, rerendered = 0;
};

Figures measure(Engine& engine, Renderer& renderer, int frames) {
    std::vector<double> ms;
    long rerendered = 0;
    for (int f = 0; f < frames; ++f) {
        engine.step(1.f / 60.f);
        auto t0 = std::chrono::steady_clock::now();
        renderer.drawFrame();
        auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        rerendered += renderer.stats().labelsRerendered;
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 99 / 100)],
            static_cast<double>(rerendered) / frames};
}

struct Run {
    Engine engine;
    Renderer* renderer = nullptr;
    GameObject* shop = nullptr;
    GameObject* hero = nullptr;

    bool start(int w, int h) {
        AudioSystem::useNullBackend();
        PlayerPrefs::deleteAll();
        registerContentData();
        content::registerSounds();
        renderer = &engine.system<Renderer>();
        renderer->setDrawEachFrame(false);
        if (!renderer->openOffscreen(w, h)) return false;
        content::registerGameplayScene();
        Random::seed(20261224);
        if (!engine.loadSceneNow(std::string(content::kGamePlayScene))) return false;
        GameObject* gm = GameObject::find("GameManager");
        if (GameManager* m = gm ? gm->getComponent<GameManager>() : nullptr) m->autoStart = false;
        Transform& canvas = GameObject::find("Canvas")->transform();
        for (int i = 0; i < 300; ++i) engine.step(1.f / 60.f);  // the hero's entrance
        // Through the HUD when the scene has one: the shop in its group, the camera framing the hero.
        if (UIController* ui = findObjectOfType<UIController>()) {
            ui->btn_openShop();
            if (ShopController* built = ui->shopController.get()) shop = &built->gameObject();
        }
        if (!shop) shop = content::buildShopScreen(canvas);
        hero = content::buildHeroScreen(canvas);
        for (int i = 0; i < 30; ++i) engine.step(1.f / 60.f);
        return shop && hero;
    }
    void show(GameObject* screen) {
        shop->setActive(screen == shop);
        hero->setActive(screen == hero);
        for (int i = 0; i < 90; ++i) engine.step(1.f / 60.f);  // the opening and the carousel settle
        renderer->drawFrame();
        renderer->drawFrame();
    }
    bool shot(const std::filesystem::path& file) {
        renderer->requestScreenshot(file);
        renderer->drawFrame();
        return renderer->lastScreenshotWritten();
    }
};

int shots(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    int failed = 0;
    for (auto [w, h, tag, lang] :
         {std::tuple{1080, 1920, "portrait", "zh-cn"}, std::tuple{1280, 720, "landscape", "zh-cn"},
          std::tuple{1080, 1920, "en", "en"}}) {
        Run run;
        if (!run.start(w, h)) return 1;
        // Switched after the screens were built, as the settings do: every label follows.
        Localization::ChangeLanguage(lang);
        GameManager* match = findObjectOfType<GameManager>();
        const std::string suffix = std::string("_") + tag + ".png";  // a binding is not captured
        const auto flight = [&](const char* name) {
            for (int i = 0; i < 15; ++i) run.engine.step(1.f / 60.f);  // the coins half-way
            failed += !run.shot(dir / (name + suffix));
            for (int i = 0; i < 90; ++i) run.engine.step(1.f / 60.f);
        };
        run.show(run.shop);
        failed += !run.shot(dir / (std::string("shop_") + tag + ".png"));
        auto* shop = run.shop->getComponent<ShopController>();
        if (match) {
            match->addCoin(5000);
            if (CellShop* cell = shop->GetCellArchery(1)) cell->btn_onBuy();
            flight("shop_buy");
        }
        shop->btn_tab(1);
        run.engine.step(1.f / 60.f);
        failed += !run.shot(dir / (std::string("shop_coins_") + tag + ".png"));
        std::vector<MyCoinItem*> bundles;
        run.shop->getComponentsInChildren<MyCoinItem>(bundles, false);
        if (!bundles.empty()) {
            MyCoinItem* bundle = bundles.front();
            for (int i = 0; i < bundle->Max; ++i) GameTool::AddCoinVideoCount(bundle->Id);
            bundle->ShowButton();
            bundle->OnClickCliamBtn();
            flight("shop_bundle");
        }
        run.show(run.hero);
        failed += !run.shot(dir / (std::string("hero_") + tag + ".png"));
        run.hero->getComponent<Upgrade>()->btn_Upgrade();
        flight("hero_upgrade");
        for (int i = 0; i < 60; ++i) run.engine.step(1.f / 60.f);  // the upgrade guard clears
        // A locked hero in the centre, and the notification box over it.
        Upgrade* up = run.hero->getComponent<Upgrade>();
        up->btn_onRight();
        for (int i = 0; i < 80; ++i) run.engine.step(1.f / 60.f);
        failed += !run.shot(dir / (std::string("hero_locked_") + tag + ".png"));
        up->onShowNotify(Localization::LineBreaks(Localization::GetString("hero_not_enough_coins")), [] {});
        for (int i = 0; i < 30; ++i) run.engine.step(1.f / 60.f);
        failed += !run.shot(dir / (std::string("hero_notify_") + tag + ".png"));
        std::printf("screens written to %s (%s)\n", dir.c_str(), tag);
    }
    return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    spdlog::set_level(spdlog::level::warn);
    if (argc == 3 && std::strcmp(argv[1], "--shots") == 0) return shots(argv[2]);
    Run run;
    if (!run.start(1080, 1920)) {
        std::fprintf(stderr, "no offscreen renderer or no scene\n");
        return 1;
    }
    run.show(run.shop);
    const Figures shop = measure(run.engine, *run.renderer, 300);
    std::printf(
        "bow shop (%zu cells) 1080x1920: render_ms_median %.3f render_ms_p99 %.3f "
        "labels_rerendered_per_frame %.2f\n",
        run.shop->getComponent<ShopController>()->listArcheryShop.size(), shop.median, shop.p99,
        shop.rerendered);
    run.show(run.hero);
    const Figures hero = measure(run.engine, *run.renderer, 300);
    std::printf(
        "hero screen 1080x1920: render_ms_median %.3f render_ms_p99 %.3f labels_rerendered_per_frame %.2f\n",
        hero.median, hero.p99, hero.rerendered);
    return 0;
}
