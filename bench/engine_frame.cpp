// Headless frame benchmark: five busy duels at once. Each duel has two fighters built from static
// parts with hit zones (one of them dies into a ragdoll and stands up again, over and over), steps,
// coins bouncing about, and arrows lobbed from a pool that fly, face their flight (turned by the
// body, not by writing the transform), stick where the step's sweep says they touched a zone and go
// back to the pool. Tweens and coroutines run and start as in play. After a warm-up it times 10,000
// frames of 1/60 s and prints one figure a line.
//
// box2d_step_us_median is a bare copy of the engine's world (same bodies, fixtures, masses,
// velocities, joints; the layer table as filter bits; no listener, no filter callback) kept in step
// with it and stepped right after each engine step in the same run; engine_step_us_median is the
// engine's own b2World::Step, callbacks and all. Box2D 2.4.1 as Debian ships it times every step and
// island with gettimeofday and has no switch for it, so the benchmark stubs gettimeofday out
// (--box2d-timers keeps them). --turn-by-transform turns arrows by writing their rotation, as before
// Rigidbody2D::moveRotation existed.
#include <sys/time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

#include "bench/AllocationHooks.h"
#include "bench/BareWorldCopy.h"
#include "bench/Box2dTimers.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/coroutine/CoroutineScheduler.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

// ---- the scene ---------------------------------------------------------------------------------

namespace {

using namespace eng;

constexpr int kDuels = 5;
constexpr float kDuelSpacing = 40;
constexpr int kArrowLayer = 8, kPartLayer = 9, kZoneLayer = 10, kCoinLayer = 11;
constexpr int kArrowPoolSize = 75;
constexpr int kSpriteRendererTarget = 300;
constexpr float kArrowsPerSecond = 10, kCoroutinesPerSecond = 20, kTweensPerSecond = 20;
constexpr int kWarmupFrames = 3600;  // a minute of play: pools, free lists and child lists at size
constexpr int kMeasuredFrames = 10000;
constexpr float kFrame = 1.f / 60.f;

SpritePtr gSprite;
int gSpriteRenderers = 0;

void addSprite(GameObject& go, int order = 0) {
    if (gSpriteRenderers >= kSpriteRendererTarget) return;
    go.addComponent<SpriteRenderer>(gSprite)->setSortingOrder(order);
    ++gSpriteRenderers;
}

// Events at a steady rate per second of game time (the epsilon keeps 6 × 1/6 from counting as 0.99).
class Rate {
  public:
    explicit Rate(double perSecond) : perSecond_(perSecond) {}
    int take(float dt) {
        due_ += static_cast<double>(dt) * perSecond_;
        int n = static_cast<int>(due_ + 1e-6);
        due_ -= n;
        return n;
    }

  private:
    double perSecond_;
    double due_ = 0;
};

class ArrowPool;

bool gTurnByTransform = false;

// Flies under physics, faces its flight every frame, and sticks where the step's sweep says its tip
// touched the first zone it entered; goes back to the pool after a moment or when it leaves the area.
class Arrow final : public Behaviour {
  public:
    Rigidbody2D* rb = nullptr;
    CircleCollider2D* tip = nullptr;
    ArrowPool* pool = nullptr;
    bool flying = false;

    void launch(Vec2 from, Vec2 velocity);
    void update() override;
    void onTriggerEnter2D(Collider2D& other) override {
        if (flying && other.gameObject().layer() == kZoneLayer) stick(other);
    }

  private:
    void stick(Collider2D& zone) {
        flying = false;
        const SweptEntry& entry = Physics2D::currentEntry();
        tip->setEnabled(false);
        rb->setBodyType(RigidbodyType2D::Static);
        rb->setSimulated(false);
        if (entry.swept) {
            transform().setPosition({entry.bodyPosition.x, entry.bodyPosition.y, 0});
            transform().setRotationZ(entry.bodyRotation);
        }
        transform().setParent(&zone.transform(), true);
        startCoroutine(fadeThenReturn());
    }
    Coroutine fadeThenReturn();
};

class ArrowPool final : public Behaviour {
  public:
    std::vector<Arrow*> idle;
    std::vector<Vec2> shooters;
    int flyingNow() const {
        int n = 0;
        for (Arrow* a : all)
            if (a->flying) ++n;
        return n;
    }
    std::vector<Arrow*> all;
    // Zones to shoot once each at the start, as a match soon does: their child lists and the pools
    // behind a pinned arrow are then at size before the measurement.
    std::vector<Transform*> sightings;

    void release(Arrow* a) {
        a->flying = false;
        a->transform().setParent(nullptr, true);
        a->gameObject().setActive(false);
        idle.push_back(a);
    }
    void update() override {
        if (!sightings.empty() && !idle.empty()) {
            Vec2 target = sightings.back()->position().xy();
            sightings.pop_back();
            Arrow* a = idle.back();
            idle.pop_back();
            a->launch(target - Vec2{1.5f, 0}, {30, 0});
        }
        for (int n = rate_.take(Time::deltaTime()); n > 0 && !idle.empty(); --n) {
            Arrow* a = idle.back();
            idle.pop_back();
            Vec2 from = shooters[static_cast<size_t>(Random::range(0, static_cast<int>(shooters.size())))];
            // Lobbed high, so that an arrow flies about six seconds: sixty in the air at ten a second.
            a->launch(from, {Random::range(-4.f, 4.f), Random::range(27.f, 30.f)});
        }
    }

  private:
    Rate rate_{kArrowsPerSecond};
};

void Arrow::launch(Vec2 from, Vec2 velocity) {
    transform().setPosition({from.x, from.y, 0});
    gameObject().setActive(true);
    rb->setBodyType(RigidbodyType2D::Dynamic);
    rb->setSimulated(true);
    tip->setEnabled(true);
    rb->setVelocity({});
    rb->addForce(velocity * (rb->mass() / Time::kFixedDeltaTime));  // once, in force mode
    flying = true;
}

void Arrow::update() {
    if (!flying) return;
    Vec2 v = rb->velocity();
    if (v.sqrLength() > 0) {
        float angle = std::atan2(v.y, v.x) * kRad2Deg;
        if (gTurnByTransform)
            transform().setRotationZ(angle);
        else
            rb->moveRotation(angle);
    }
    Vec3 p = transform().position();
    if (p.y < -6) pool->release(this);
}

Coroutine Arrow::fadeThenReturn() {
    co_await WaitForSeconds{1.5f};
    pool->release(this);
}

// A fighter: three parts with zones; the enemy dies into a ragdoll and gets up again.
class Fighter final : public Behaviour {
  public:
    Rigidbody2D* body = nullptr;
    Rigidbody2D* head = nullptr;
    Rigidbody2D* legs = nullptr;
    HingeJoint2D* neck = nullptr;
    HingeJoint2D* hip = nullptr;
    bool ragdolls = false;

    void start() override {
        startCoroutine(attackLoop());
        if (ragdolls) startCoroutine(lifeLoop());
    }

  private:
    Coroutine attackLoop() {
        while (true) co_await WaitForSeconds{Random::range(2.f, 4.f)};
    }
    Coroutine lifeLoop() {
        while (true) {
            co_await WaitForSeconds{Random::range(1.5f, 2.5f)};
            die();
            co_await WaitForSeconds{4.f};
            revive();
        }
    }
    void die() {
        for (Rigidbody2D* rb : {body, head, legs}) rb->setBodyType(RigidbodyType2D::Dynamic);
        neck->setEnabled(true);
        hip->setEnabled(true);
        body->addForce({Random::range(30.f, 50.f), Random::range(30.f, 60.f)});
        body->addTorque(Random::range(-0.4f, -0.15f));
    }
    void revive() {
        neck->setEnabled(false);
        hip->setEnabled(false);
        for (Rigidbody2D* rb : {body, head, legs}) rb->setBodyType(RigidbodyType2D::Static);
        body->transform().setLocalPosition({0, 3, 0});
        body->transform().setLocalRotationZ(0);
        head->transform().setLocalPosition({0, 2, 0});
        head->transform().setLocalRotationZ(0);
        legs->transform().setLocalPosition({0, -2.2f, 0});
        legs->transform().setLocalRotationZ(0);
    }
};

// Coins and debris that settle on the steps and get tossed up again now and then.
class Coin final : public Behaviour {
  public:
    Rigidbody2D* rb = nullptr;
    Vec2 home;
    void start() override { startCoroutine(tossLoop()); }

  private:
    Coroutine tossLoop() {
        while (true) {
            co_await WaitForSeconds{Random::range(1.f, 3.f)};
            if (rb->position().y < -3) {
                transform().setPosition({home.x, home.y, 0});
                rb->setVelocity({});
            }
            rb->addForce(Vec2{Random::range(-20.f, 20.f), Random::range(40.f, 80.f)} * rb->mass());
        }
    }
};

// A scenery or effect object with a timer of its own, as the game's many small sequences are.
class Idler final : public Behaviour {
  public:
    void start() override { startCoroutine(loop()); }
    Coroutine delayed() { co_await WaitForSeconds{1.f}; }

  private:
    Coroutine loop() {
        while (true) co_await WaitForSeconds{Random::range(2.f, 5.f)};
    }
};

// Starts the short-lived coroutines and tweens of play at a steady rate.
class Director final : public Behaviour {
  public:
    std::vector<Idler*> hosts;
    std::vector<Transform*> effects;
    void update() override {
        for (int n = coroutines_.take(Time::deltaTime()); n > 0; --n) {
            Idler* h = hosts[static_cast<size_t>(Random::range(0, static_cast<int>(hosts.size())))];
            h->startCoroutine(h->delayed());
        }
        for (int n = tweens_.take(Time::deltaTime()); n > 0; --n) {
            Transform* t = effects[static_cast<size_t>(Random::range(0, static_cast<int>(effects.size())))];
            Tweens::scaleTo(*t, Random::range(0.8f, 1.3f), 1.f).setEase(Ease::OutQuad);
        }
    }

  private:
    Rate coroutines_{kCoroutinesPerSecond}, tweens_{kTweensPerSecond};
};

struct Scene {
    ArrowPool* pool = nullptr;
    Director* director = nullptr;
    int objects = 0;
    int sensors = 0;
    int hinges = 0;
};

GameObject* object(Scene& s, const char* name, Transform* parent, Vec2 local) {
    GameObject* go = GameObject::create(name, parent);
    go->transform().setLocalPosition({local.x, local.y, 0});
    ++s.objects;
    return go;
}

Rigidbody2D* part(Scene& s, const char* name, Transform* parent, Vec2 local, float mass) {
    GameObject* go = object(s, name, parent, local);
    go->setLayer(kPartLayer);
    auto* rb = go->addComponent<Rigidbody2D>(RigidbodyType2D::Static);
    rb->setMass(mass);
    addSprite(*go, 10);
    return rb;
}

void zone(Scene& s, const char* name, Rigidbody2D* owner, Vec2 size) {
    GameObject* go = object(s, name, &owner->transform(), {});
    go->setLayer(kZoneLayer);
    go->addComponent<BoxCollider2D>(size)->setIsTrigger(true);
    s.pool->sightings.push_back(&go->transform());
    ++s.sensors;
}

HingeJoint2D* hinge(Scene& s, Rigidbody2D* child, Rigidbody2D* parent, Vec2 anchor) {
    auto* h = child->gameObject().addComponent<HingeJoint2D>();
    h->setConnectedBody(parent);
    h->setAnchor(anchor);
    h->setUseLimits(true);
    h->setLimits(-40, 40);
    h->setEnabled(false);
    ++s.hinges;
    return h;
}

void buildFighter(Scene& s, Vec2 at, bool facingLeft, bool ragdolls) {
    GameObject* root = object(s, "Fighter", nullptr, at);
    root->transform().setLocalScale({facingLeft ? -0.14f : 0.14f, 0.14f, 1});
    auto* f = root->addComponent<Fighter>();
    f->ragdolls = ragdolls;
    f->body = part(s, "Body", &root->transform(), {0, 3}, 1);
    f->body->gameObject().addComponent<BoxCollider2D>(Vec2{1.6f, 2.4f});
    f->head = part(s, "Head", &f->body->transform(), {0, 2}, 0.3f);
    f->head->gameObject().addComponent<CircleCollider2D>(0.7f);
    f->legs = part(s, "Legs", &f->body->transform(), {0, -2.2f}, 0.4f);
    f->legs->gameObject().addComponent<BoxCollider2D>(Vec2{1, 2});
    zone(s, "HeadZone", f->head, {1.4f, 1.4f});
    zone(s, "BodyZone", f->body, {1.6f, 2.4f});
    zone(s, "FootZone", f->legs, {1, 0.8f});
    if (ragdolls) {
        f->neck = hinge(s, f->head, f->body, {0, -0.7f});
        f->hip = hinge(s, f->legs, f->body, {0, 1});
    }
    // The rest of a fighter's scene parts: bow, hands, health bar, effects.
    const char* extras[] = {"Bow", "HandLeft", "PointArchery", "HpFill", "EffLight", "EffHp"};
    for (const char* name : extras) {
        GameObject* go = object(s, name, &f->body->transform(), {0.5f, 0.5f});
        addSprite(*go, 20);
        if (name[0] == 'E') Tweens::scaleTo(go->transform(), 1.2f, 0.6f).setLoops(-1, TweenLoop::Yoyo);
    }
}

void buildDuel(Scene& s, int index, std::vector<Idler*>& idlers, std::vector<Transform*>& effects) {
    float x0 = static_cast<float>(index) * kDuelSpacing;
    // The staircase: three steps, static colliders with bodies of their own.
    for (int k = 0; k < 3; ++k) {
        GameObject* step =
            object(s, "Step", nullptr, {x0 - 4 + 4.f * static_cast<float>(k), -0.35f - 0.8f * k});
        step->addComponent<BoxCollider2D>(Vec2{3.5f, 0.5f});
        idlers.push_back(step->addComponent<Idler>());
        addSprite(*step);
        addSprite(*object(s, "StepDeco", &step->transform(), {0, 0.3f}), 1);
    }
    buildFighter(s, {x0 - 4, -0.1f}, false, false);
    buildFighter(s, {x0 + 4, -1.7f}, true, true);
    // Loosed from above the fighters' own zones (the content's layers keep arrows off their shooter).
    s.pool->shooters.push_back({x0 - 4, 1.5f});
    s.pool->shooters.push_back({x0 + 4, 0});

    // Coins and debris.
    for (int k = 0; k < 15; ++k) {
        Vec2 home{x0 - 5 + 0.6f * static_cast<float>(k), 2 + 0.3f * static_cast<float>(k % 3)};
        GameObject* go = object(s, "Coin", nullptr, home);
        go->setLayer(kCoinLayer);
        auto* rb = go->addComponent<Rigidbody2D>();
        rb->setMass(0.1f);
        go->addComponent<CircleCollider2D>(0.12f)->setBounciness(0.3f);
        auto* coin = go->addComponent<Coin>();
        coin->rb = rb;
        coin->home = home;
        addSprite(*go, 30);
    }
    // Two more triggers per duel (the gift and an obstacle), with their sprites.
    for (int k = 0; k < 2; ++k) {
        GameObject* go = object(s, k ? "Gift" : "Obstacle", nullptr, {x0 + 2.f * k - 1, 3});
        go->setLayer(kZoneLayer);
        go->addComponent<CircleCollider2D>(0.3f)->setIsTrigger(true);
        addSprite(*go, 5);
        s.pool->sightings.push_back(&go->transform());
        ++s.sensors;
    }
    // Scenery with looping tweens, and effects that the director tweens; timers on all of them.
    for (int k = 0; k < 12; ++k) {
        GameObject* go = object(s, "Deco", nullptr, {x0 - 6 + 0.7f * static_cast<float>(k), 6});
        idlers.push_back(go->addComponent<Idler>());
        addSprite(*go, -10);
        Tweens::scaleTo(go->transform(), 1.1f, 0.8f).setLoops(-1, TweenLoop::Yoyo);
    }
    for (int k = 0; k < 4; ++k) {
        GameObject* go = object(s, "Effect", nullptr, {x0 + 0.5f * static_cast<float>(k), 5});
        idlers.push_back(go->addComponent<Idler>());
        effects.push_back(&go->transform());
        addSprite(*go, 40);
    }
}

Scene buildScene() {
    Scene s;
    Physics2D::ignoreLayerCollision(kArrowLayer, kArrowLayer);
    Physics2D::ignoreLayerCollision(kArrowLayer, kPartLayer);
    Physics2D::ignoreLayerCollision(kArrowLayer, kCoinLayer);
    Physics2D::ignoreLayerCollision(kZoneLayer, kPartLayer);
    Physics2D::ignoreLayerCollision(kZoneLayer, kCoinLayer);
    BuildScope scope;
    GameObject* manager = object(s, "Managers", nullptr, {});
    s.pool = manager->addComponent<ArrowPool>();
    s.director = manager->addComponent<Director>();
    s.pool->idle.reserve(kArrowPoolSize);
    s.pool->all.reserve(kArrowPoolSize);
    for (int k = 0; k < kArrowPoolSize; ++k) {
        GameObject* go = object(s, "Arrow", nullptr, {0, -20});
        go->setLayer(kArrowLayer);
        go->setTag("Arrow");
        auto* a = go->addComponent<Arrow>();
        a->pool = s.pool;
        a->rb = go->addComponent<Rigidbody2D>(RigidbodyType2D::Static);
        a->rb->setMass(0.2f);
        a->rb->setBullet(true);
        a->tip = go->addComponent<CircleCollider2D>(0.04f);
        a->tip->setIsTrigger(true);
        addSprite(*go, 50);
        go->setActive(false);
        s.pool->idle.push_back(a);
        s.pool->all.push_back(a);
    }
    std::vector<Idler*> idlers;
    std::vector<Transform*> effects;
    for (int d = 0; d < kDuels; ++d) buildDuel(s, d, idlers, effects);
    s.director->hosts = idlers;
    s.director->effects = effects;
    return s;
}

// ---- the bare copy: bench/BareWorldCopy.h ----------------------------------------------------
using bench::BareMirror;

struct Census {
    int dynamicBodies = 0;
    int enabledSensors = 0;
    int joints = 0;
};

Census census(b2World& world) {
    Census c;
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
        if (!b->IsEnabled()) continue;
        if (b->GetType() == b2_dynamicBody) ++c.dynamicBodies;
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
            if (f->IsSensor()) ++c.enabledSensors;
    }
    c.joints = world.GetJointCount();
    return c;
}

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

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--box2d-timers") == 0) gBox2dTimers = true;
        if (std::strcmp(argv[i], "--turn-by-transform") == 0) gTurnByTransform = true;
    }
    log::setLevel(spdlog::level::warn);
    Random::seed(20240601);
    Engine engine;
    engine.system<Renderer>();  // null back-end: the frame runs as headless play does
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "bench";
    sprite->size = {0.5f, 0.5f};
    gSprite = sprite;

    Scene scene = buildScene();
    Physics2D& physics = Physics2D::instance();

    BareMirror bare;
    long steps = physics.stepStats().steps;
    for (int i = 0; i < kWarmupFrames; ++i) {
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
    long flyingSamples = 0, flyingTotal = 0, dynamicTotal = 0, sensorTotal = 0, jointTotal = 0;
    size_t tweenTotal = 0, coroutineTotal = 0;
    auto& scheduler = engine.system<CoroutineScheduler>();
    auto& tweens = engine.system<TweenManager>();

    unsigned long long news0 = gNews.load(), mallocs0 = gMallocs.load();
    gMeasuring = true;
    for (int i = 0; i < kMeasuredFrames; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        engine.step(kFrame);
        auto t1 = std::chrono::steady_clock::now();
        frameUs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        if (physics.stepStats().steps != steps) {
            steps = physics.stepStats().steps;
            engineStepUs.push_back(physics.stepStats().lastStepMicros);
            // The copy's own upkeep is not the frame's: its allocations are left out of the count.
            gMeasuring = false;
            unsigned long long before = gNews.load(), mallocsBefore = gMallocs.load();
            bare.sync(physics.world());
            stepUs.push_back(bare.step());
            ++bareSteps;
            bareNews += gNews.load() - before;
            bareMallocs += gMallocs.load() - mallocsBefore;
            gMeasuring = true;
        }
        if (i % 100 == 0) {
            flyingTotal += scene.pool->flyingNow();
            Census c = census(physics.world());
            dynamicTotal += c.dynamicBodies;
            sensorTotal += c.enabledSensors;
            jointTotal += c.joints;
            tweenTotal += tweens.activeCount();
            coroutineTotal += scheduler.runningCount();
            ++flyingSamples;
        }
    }
    gMeasuring = false;
    unsigned long long news = gNews.load() - news0 - bareNews,
                       mallocs = gMallocs.load() - mallocs0 - bareMallocs;

    double frameMedian = percentile(frameUs, 0.5);
    double stepMedian = percentile(stepUs, 0.5);
    double engineStepMedian = percentile(engineStepUs, 0.5);
    std::printf("scene_objects %zu\n", engine.objectCount());
    std::printf("frames_measured %d\n", kMeasuredFrames);
    std::printf("scene_sprite_renderers %d\n", gSpriteRenderers);
    std::printf("scene_bodies %zu\n", physics.bodyCount());
    std::printf("scene_colliders %zu\n", physics.colliderCount());
    std::printf("scene_sensors %d\n", scene.sensors);
    std::printf("scene_hinge_joints %d\n", scene.hinges);
    auto mean = [&](long total) { return static_cast<double>(total) / static_cast<double>(flyingSamples); };
    std::printf("scene_dynamic_bodies_mean %.1f\n", mean(dynamicTotal));
    std::printf("scene_sensors_in_world_mean %.1f\n", mean(sensorTotal));
    std::printf("scene_joints_in_world_mean %.1f\n", mean(jointTotal));
    std::printf("scene_arrows_flying_mean %.1f\n", mean(flyingTotal));
    std::printf("scene_tweens_running_mean %.1f\n", mean(static_cast<long>(tweenTotal)));
    std::printf("scene_coroutines_pending_mean %.1f\n", mean(static_cast<long>(coroutineTotal)));
    std::printf("frame_us_median %.1f\n", frameMedian);
    std::printf("frame_us_p99 %.1f\n", percentile(frameUs, 0.99));
    std::printf("box2d_timers %s\n", gBox2dTimers ? "on" : "off");
    std::printf("arrow_turning %s\n", gTurnByTransform ? "transform" : "moveRotation");
    std::printf("box2d_step_us_median %.1f\n", stepMedian);
    std::printf("engine_step_us_median %.1f\n", engineStepMedian);
    std::printf("ratio %.2f\n", stepMedian > 0 ? frameMedian / stepMedian : 0.0);
    std::printf("engine_step_over_bare %.2f\n", stepMedian > 0 ? engineStepMedian / stepMedian : 0.0);
    std::printf("bare_bodies_replaced_per_step %.1f\n", static_cast<double>(bare.replaced() - replaced0) /
                                                            static_cast<double>(std::max(bareSteps, 1L)));
    std::printf("allocs_per_frame %.3f\n", static_cast<double>(news) / kMeasuredFrames);
    std::printf("allocs_measured_total %llu\n", news);
    std::printf("mallocs_per_frame %.3f\n", static_cast<double>(mallocs) / kMeasuredFrames);
    std::printf("rss_mb %.1f\n", rssMb());
    return 0;
}
