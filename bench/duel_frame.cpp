// Headless frame benchmark of the duel itself: the "GamePlay" scene as the program builds it, the
// hero shot by the ballistic bot on a seeded script and the enemy by its own attack loop, pinned
// arrows piling up in the fighters, an enemy killed and the next one walking in every few seconds,
// missions played over and over. After a warm-up of three minutes of play it times 10,000 frames of
// 1/60 s and prints one figure a line.
//
// box2d_step_us_median is a bare copy of the same world (same bodies, fixtures, masses, velocities,
// joints, filter bits; no engine callbacks) stepped right after each engine step in the same run;
// ratio is the whole frame's median over it. Box2D's own gettimeofday timers are stubbed out
// (--box2d-timers keeps them). allocs_per_frame counts every operator new in the measured frames,
// allocs_per_round_frame only those of frames wholly inside a round (a mission's start and its end,
// which saves the progress record, are left out). The bot's aiming is the player's input: it runs
// before each timed frame and is not timed.
#include <sys/time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "bench/AllocationHooks.h"
#include "bench/BareWorldCopy.h"
#include "bench/Box2dTimers.h"
#include "content/ContentData.h"
#include "content/gameplay/DuelBot.h"
#include "content/gameplay/GameplayScene.h"
#include "content/sound/Sounds.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics2D.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/data/DataHolder.h"
#include "game/fighters/Arrow.h"
#include "game/fighters/Enemy.h"
#include "game/fighters/Hero.h"
#include "game/fighters/ObjectPooling.h"
#include "game/match/GameManager.h"

// ---- the script ----------------------------------------------------------------------------------

namespace {

using namespace eng;

constexpr int kWarmupFrames = 3 * 60 * 60;
constexpr int kMeasuredFrames = 10000;
constexpr float kFrame = 1.f / 60.f;
constexpr float kShotEvery = 1.1f;  // seconds between the hero's shots

// Plays the hero's side: a shot every kShotEvery seconds while it may shoot, at the body or the head
// in a seeded order; keeps the hero standing and starts the mission again when it ends.
class Script {
  public:
    Script(GameManager& match) : match_(&match), bot_(match), rng_(7) {}

    void frame() {
        GameManager* m = match_.get();
        Hero* hero = m ? m->hero.get() : nullptr;
        if (!hero) return;
        hero->HP_current = static_cast<float>(hero->HP);  // the benchmark is about the duel going on
        if (!GameManager::is_gameStart) {
            if (++idleFrames_ > 300) {  // five seconds after a mission, the same mission again
                idleFrames_ = 0;
                if (DataHolder* d = DataHolder::Instance()) d->gameData.missionNum = 0;
                m->onStartGame();
                ++missions;
            }
            return;
        }
        idleFrames_ = 0;
        clock_ += kFrame;
        Enemy* e = m->enemyIns.get();
        if (clock_ < kShotEvery || !e || e->is_die || !hero->canAttack || !hero->is_idle) return;
        clock_ = 0;
        bot_.shootAt(rng_.rangeExclusive(0, 3) == 0 ? BodyParts::Head : BodyParts::Body);
        ++shots;
    }

    long shots = 0, missions = 0;

  private:
    Ref<GameManager> match_;
    content::DuelBot bot_;
    Random rng_;
    float clock_ = 0;
    int idleFrames_ = 0;
};

double percentile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    size_t i = static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

double rssMb() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    double kb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmRSS: %lf kB", &kb) == 1) break;
    std::fclose(f);
    return kb / 1024.0;
}

int pinnedArrows(ObjectPooling& pool) {
    int n = 0;
    for (auto& a : pool.arrow_play)
        if (a && !a->isFire && a->transform().parent() && a->spr &&
            a->spr->sortingOrder() == Arrow::kOrderStuck)
            ++n;
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--box2d-timers") == 0) gBox2dTimers = true;
    log::setLevel(spdlog::level::warn);
    AudioSystem::useNullBackend();
    PlayerPrefs::deleteAll();
    Random::seed(20261224);
    Engine engine;
    engine.system<Renderer>();  // null back-end: the frame runs as headless play does
    registerContentData();
    content::registerSounds();
    content::registerGameplayScene();
    if (!engine.loadSceneNow(std::string(content::kGamePlayScene))) {
        std::fprintf(stderr, "duel_frame: no GamePlay scene\n");
        return 1;
    }
    engine.step(kFrame);
    auto* match = GameObject::find("GameManager")->getComponent<GameManager>();
    ObjectPooling* pool = ObjectPooling::ins.get();
    Script script(*match);
    Physics2D& physics = Physics2D::instance();
    bench::BareMirror bare;

    long steps = physics.stepStats().steps;
    for (int i = 0; i < kWarmupFrames; ++i) {
        script.frame();
        engine.step(kFrame);
        if (physics.stepStats().steps != steps) {
            steps = physics.stepStats().steps;
            bare.sync(physics.world());
            bare.step();
        }
    }

    std::vector<double> frameUs, stepUs, engineStepUs;
    frameUs.reserve(kMeasuredFrames);
    stepUs.reserve(kMeasuredFrames);
    engineStepUs.reserve(kMeasuredFrames);
    unsigned long long bareNews = 0, bareMallocs = 0;
    long replaced0 = bare.replaced(), bareSteps = 0;
    const long created0 = pool->createdCount(), shots0 = script.shots;
    const size_t objects0 = engine.objectCount();
    const int kills0 = DataHolder::Instance()->gameData.numEnemyKill;
    long pinnedTotal = 0, samples = 0;
    int pinnedMax = 0;

    unsigned long long news0 = gNews.load(), mallocs0 = gMallocs.load(), saveNews0 = gSaveNews.load();
    unsigned long long roundNews = 0;
    long roundFrames = 0;
    gMeasuring = true;
    for (int i = 0; i < kMeasuredFrames; ++i) {
        const bool fightingBefore = GameManager::is_gameStart;
        const unsigned long long frameNews0 = gNews.load();
        script.frame();  // the player's input: the bot's aiming is not the game's frame
        auto t0 = std::chrono::steady_clock::now();
        engine.step(kFrame);
        auto t1 = std::chrono::steady_clock::now();
        // Frames wholly inside a round: no mission starts or ends (and saves) in them.
        if (fightingBefore && GameManager::is_gameStart) {
            roundNews += gNews.load() - frameNews0;
            ++roundFrames;
        }
        frameUs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        if (physics.stepStats().steps != steps) {
            steps = physics.stepStats().steps;
            engineStepUs.push_back(physics.stepStats().lastStepMicros);
            // The copy's upkeep is not the frame's: its allocations are left out of the count.
            gMeasuring = false;
            unsigned long long before = gNews.load(), mallocsBefore = gMallocs.load();
            bare.sync(physics.world());
            stepUs.push_back(bare.step());
            ++bareSteps;
            bareNews += gNews.load() - before;
            bareMallocs += gMallocs.load() - mallocsBefore;
            gMeasuring = true;
        }
        if (i % 50 == 0) {
            int pinned = pinnedArrows(*pool);
            pinnedTotal += pinned;
            pinnedMax = std::max(pinnedMax, pinned);
            ++samples;
        }
    }
    gMeasuring = false;
    const unsigned long long news = gNews.load() - news0 - bareNews;
    const unsigned long long mallocs = gMallocs.load() - mallocs0 - bareMallocs;

    const double frameMedian = percentile(frameUs, 0.5);
    const double stepMedian = percentile(stepUs, 0.5);
    double totalUs = 0;
    for (double f : frameUs) totalUs += f;
    std::printf("frames_measured %d\n", kMeasuredFrames);
    std::printf("scene_objects %zu\n", engine.objectCount());
    std::printf("scene_bodies %zu\n", physics.bodyCount());
    std::printf("scene_colliders %zu\n", physics.colliderCount());
    std::printf("hero_shots %ld\n", script.shots - shots0);
    std::printf("enemies_killed %d\n", DataHolder::Instance()->gameData.numEnemyKill - kills0);
    std::printf("missions_restarted %ld\n", script.missions);
    std::printf("pinned_arrows_mean %.1f\n", static_cast<double>(pinnedTotal) / static_cast<double>(samples));
    std::printf("pinned_arrows_max %d\n", pinnedMax);
    std::printf("objects_built_measured %ld\n", pool->createdCount() - created0);
    std::printf("objects_added_measured %ld\n",
                static_cast<long>(engine.objectCount()) - static_cast<long>(objects0));
    std::printf("frames_per_s %.0f\n", 1e6 * kMeasuredFrames / totalUs);
    std::printf("frame_us_median %.1f\n", frameMedian);
    std::printf("frame_us_p99 %.1f\n", percentile(frameUs, 0.99));
    std::printf("box2d_timers %s\n", gBox2dTimers ? "on" : "off");
    std::printf("box2d_step_us_median %.1f\n", stepMedian);
    std::printf("engine_step_us_median %.1f\n", percentile(engineStepUs, 0.5));
    std::printf("ratio %.2f\n", stepMedian > 0 ? frameMedian / stepMedian : 0.0);
    std::printf("bare_bodies_replaced_per_step %.1f\n", static_cast<double>(bare.replaced() - replaced0) /
                                                            static_cast<double>(std::max(bareSteps, 1L)));
    std::printf("allocs_per_frame %.3f\n", static_cast<double>(news) / kMeasuredFrames);
    std::printf("allocs_measured_total %llu\n", news);
    std::printf("round_frames %ld\n", roundFrames);
    std::printf("allocs_per_round_frame %.3f\n",
                roundFrames ? static_cast<double>(roundNews) / static_cast<double>(roundFrames) : 0.0);
    std::printf("mallocs_per_frame %.3f\n", static_cast<double>(mallocs) / kMeasuredFrames);
    // The records saved at each mission's end (their texts) are in allocs_per_frame; without them:
    const unsigned long long saveNews = gSaveNews.load() - saveNews0;
    std::printf("allocs_per_frame_without_saves %.3f\n",
                static_cast<double>(news - saveNews) / kMeasuredFrames);
    std::printf("rss_mb %.1f\n", rssMb());
    return 0;
}
