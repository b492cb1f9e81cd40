/*
 * Runs tweens inside a real Engine at a fixed 60 frames per second and checks values, callbacks,
 * handles and pooling. A Tweens call starts a tween on an owner and returns a Tween handle,
 * through which ease, delay, loops and callbacks are chained. TweenManager then advances the
 * tweens as the engine steps, writes to the target, and calls the update callback before the
 * completion. Apart from from(), which jumps at once, and killing with completion, values move
 * only when the engine runs, so the tests count frames to know where a tween stands.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

using namespace eng;

namespace {

// Sixty frames make a second, so the frame counts below turn into time directly: 15 frames are
// 0.25 s.
constexpr float kFrame = 1 / 60.f;

// Appends rather than prepending to a temporary: GCC 12 at -O3 sees a false overlap in
// `"u" + std::to_string(x)` (-Wrestrict) and the build treats it as an error.
std::string updateEntry(float value) {
    std::string s = "u";
    s += std::to_string(value);
    return s;
}

// A plain owner for getter / setter tweens.
struct Holder : Behaviour {
    // Read and written by the tests' own lambdas; the component serves as the owner whose
    // destruction or kill ends the tween.
    float value = 0;
    Color color = Color::white();
};

// GoogleTest builds a new fixture for each test, so each one starts with its own engine and no
// tweens left over from another.
class TweenTest : public ::testing::Test {
  protected:
    Engine engine;
    TweenManager& tweens() { return engine.system<TweenManager>(); }
    GameObject* make(const char* name = "t") { return GameObject::create(name); }
};

}  // namespace

TEST_F(TweenTest, EveryKindLandsExactlyOnItsEndValueWithEveryEase) {
    // The probes are filled in this order, so index i names the same ease in both loops.
    constexpr Ease kEases[] = {
        Ease::Linear,      Ease::InQuad,     Ease::OutQuad,      Ease::InOutQuad, Ease::InCubic,
        Ease::OutCubic,    Ease::InOutCubic, Ease::InQuart,      Ease::OutQuart,  Ease::InOutQuart,
        Ease::InQuint,     Ease::OutQuint,   Ease::InOutQuint,   Ease::InSine,    Ease::OutSine,
        Ease::InOutSine,   Ease::InExpo,     Ease::OutExpo,      Ease::InOutExpo, Ease::InCirc,
        Ease::OutCirc,     Ease::InOutCirc,  Ease::InBack,       Ease::OutBack,   Ease::InOutBack,
        Ease::InElastic,   Ease::OutElastic, Ease::InOutElastic, Ease::InBounce,  Ease::OutBounce,
        Ease::InOutBounce,
    };
    // Values such as 1.3 and -2.7 have no exact binary form. Comparing them exactly later shows
    // that the last frame hands over the end value itself, not a sum of start and difference that
    // rounds a little off.
    const Vec3 pos{1.3f, -2.7f, 0.1f}, local{-0.45f, 3.3f, 0}, scale{35, 20, 1};
    const float angle = 123.4f, localAngle = -77.7f;
    const Color color{0.2f, 0.4f, 0.6f, 0.3f};
    const float value = 5.6f;
    struct Probe {
        Transform* a;  // world position + scale + rotation
        Transform* b;  // local position + local rotation, under a rotated, scaled parent
        Holder* h;
        float valueSeen = 0;
    };
    std::vector<Probe> probes;
    // The value tween below captures a reference to its probe. Without the reserve, a growing
    // vector would move the probes and leave the earlier references dangling.
    probes.reserve(std::size(kEases));
    for (Ease e : kEases) {
        auto* a = make("a");
        auto* parent = make("p");
        // A mirrored, scaled and rotated parent would distort the result if the local tweens went
        // through world space.
        parent->transform().setLocalScale({2, -1, 1});
        parent->transform().setLocalRotationZ(30);
        auto* b = GameObject::create("b", &parent->transform());
        auto* h = make("h")->addComponent<Holder>();
        probes.push_back({&a->transform(), &b->transform(), h});
        Probe& p = probes.back();
        // Odd durations so the last frame overshoots the end.
        Tweens::moveTo(*p.a, pos, 0.37f).setEase(e);
        Tweens::scaleTo(*p.a, scale, 0.41f).setEase(e);
        Tweens::rotateTo(*p.a, angle, 0.29f).setEase(e);
        Tweens::localMoveTo(*p.b, local, 0.33f).setEase(e);
        Tweens::localRotateTo(*p.b, localAngle, 0.35f).setEase(e);
        Tweens::colorTo(
            *h, [h] { return h->color; }, [h](Color c) { h->color = c; }, color, 0.31f)
            .setEase(e);
        Tweens::floatTo(
            *h, [h] { return h->value; }, [h](float v) { h->value = v; }, value, 0.27f)
            .setEase(e);
        Tweens::value(*h, 10, -3.3f, 0.39f, [&p](float v) { p.valueSeen = v; }).setEase(e);
    }
    // Eight tweens per ease: three on a, two on b and three owned by h. They count as active
    // before the first frame has run.
    EXPECT_EQ(tweens().activeCount(), 8 * std::size(kEases));
    // 30 frames are 0.5 s, longer than the longest duration of 0.41 s.
    engine.run(30, kFrame);
    EXPECT_EQ(tweens().activeCount(), 0u);
    for (size_t i = 0; i < probes.size(); ++i) {
        SCOPED_TRACE(static_cast<int>(kEases[i]));
        const Probe& p = probes[i];
        EXPECT_EQ(p.a->position(), pos);
        EXPECT_EQ(p.a->localScale(), scale);
        // The world angle gets a small float tolerance, while the local angle further down must
        // match exactly.
        EXPECT_FLOAT_EQ(p.a->rotationZ(), angle);
        EXPECT_EQ(p.b->localPosition(), local);
        EXPECT_EQ(p.b->localRotationZ(), localAngle);
        EXPECT_EQ(p.h->color, color);
        EXPECT_EQ(p.h->value, value);
        EXPECT_EQ(p.valueSeen, -3.3f);
    }
}

TEST_F(TweenTest, DelayHoldsTheTargetAndTheStartValueIsReadWhenTheDelayEnds) {
    auto* go = make();
    int updates = 0;
    Tweens::moveTo(go->transform(), {10, 0, 0}, 0.2f).setDelay(0.5f).onUpdate([&] { ++updates; });
    engine.run(15, kFrame);  // 0.25 s
    // Something else moves the object during the delay; the tween starts from there.
    go->transform().setPosition({4, 0, 0});
    engine.run(14, kFrame);  // 0.483 s
    // After 29 frames, 0.483 s, the delay of 0.5 s is not over, so there must have been no update
    // and the outside move must stand.
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(go->transform().position(), (Vec3{4, 0, 0}));
    engine.run(2, kFrame);  // 0.517 s: started
    EXPECT_GT(updates, 0);
    // Little of the 0.2 s has passed, so x is just above 4. A start value read when the tween was
    // created would be 0 and would leave x below 4 here.
    float x = go->transform().position().x;
    EXPECT_GT(x, 4.f);
    EXPECT_LT(x, 5.f);
    engine.run(12, kFrame);  // 0.717 s: done
    EXPECT_EQ(go->transform().position(), (Vec3{10, 0, 0}));
}

TEST_F(TweenTest, UpdatesComeFirstThenOneCompletionAndTheLastUpdateSeesTheEndValue) {
    auto* h = make()->addComponent<Holder>();
    std::vector<std::string> log;
    // The completion callback captures t by reference before t has its value. This works because
    // callbacks run later, inside engine.run, while t is still in scope.
    Tween t = Tweens::floatTo(
                  *h, [h] { return h->value; }, [h](float v) { h->value = v; }, 1.f, 0.1f)
                  .onUpdate([&] { log.push_back(updateEntry(h->value)); })
                  .onComplete([&] {
                      log.push_back("c");
                      EXPECT_FALSE(t.isActive()) << "the tween has ended when its completion runs";
                  });
    EXPECT_TRUE(t.isActive());
    engine.run(20, kFrame);
    // At least two updates and the completion; with fewer entries the order checks below would say
    // little.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log.back(), "c");
    // The callback reads h->value itself, so this entry shows that the end value was written
    // before the last update was reported.
    EXPECT_EQ(log[log.size() - 2], updateEntry(1.f));
    for (size_t i = 0; i + 1 < log.size(); ++i) EXPECT_EQ(log[i][0], 'u') << i;
    EXPECT_EQ(std::count(log.begin(), log.end(), "c"), 1);
    EXPECT_FALSE(t.isActive());
}

TEST_F(TweenTest, TweenWhoseTargetIsDestroyedEndsWithoutCallbacks) {
    auto* go = make();
    auto* h = make("owner")->addComponent<Holder>();
    int calls = 0;
    Tween move = Tweens::moveTo(go->transform(), {5, 0, 0}, 1.f).onUpdate([&] { ++calls; }).onComplete([&] {
        ++calls;
    });
    Tween fade = Tweens::fadeTo(
                     *h, [h] { return h->color; }, [h](Color c) { h->color = c; }, 0, 1.f)
                     .onComplete([&] { ++calls; });
    engine.run(3, kFrame);
    // The move's update callback has already counted some frames, so the test checks that the
    // number stops growing, not that it is zero.
    int before = calls;
    GameObject::destroy(go);  // queued: the tween must not touch it in this frame's pass
    GameObject::destroy(&h->gameObject());
    // Two seconds, well past both durations, so a tween that had survived would have updated and
    // completed by now.
    engine.run(120, kFrame);
    EXPECT_EQ(calls, before);
    EXPECT_FALSE(move.isActive());
    EXPECT_FALSE(fade.isActive());
    EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(TweenTest, KillAllStopsEveryTweenWithoutCompletion) {
    auto* a = make("a");
    auto* b = make("b");
    int completions = 0;
    Tweens::moveTo(a->transform(), {5, 0, 0}, 1.f).onComplete([&] { ++completions; });
    Tweens::scaleTo(b->transform(), 3.f, 1.f).onComplete([&] { ++completions; });
    engine.run(6, kFrame);
    // The position reached after 0.1 s. Killing must leave the object exactly here, neither at the
    // start nor at the end value.
    Vec3 held = a->transform().position();
    Tweens::killAll();
    // The count drops to zero at once, without another frame.
    EXPECT_EQ(tweens().activeCount(), 0u);
    engine.run(90, kFrame);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(a->transform().position(), held);
}

TEST_F(TweenTest, KillAllInsideCallbacksStopsTheRestAndLetsTheCallbackStartNewTweens) {
    auto* a = make("a");
    auto* b = make("b");
    auto* c = make("c");
    int bCompleted = 0;
    bool chainedDone = false;
    // a ends first; its completion kills everything (b included, later in the same pass) and chains
    // a new tween, which must survive and run.
    // The capture is large enough to live on the heap: releasing the record while its callback
    // runs would free it under the callback's feet.
    std::string label(64, 'x');
    std::string seen;
    Tweens::moveTo(a->transform(), {1, 0, 0}, 0.05f).onComplete([&, label] {
        Tweens::killAll();
        // label was captured by value and is read after killAll, so the check on seen further down
        // fails if the kill had already released the running callback's capture.
        seen = label;
        Tweens::moveTo(c->transform(), {2, 0, 0}, 0.05f).onComplete([&] { chainedDone = true; });
    });
    // Has the same length as a's tween and was started after it, so it would complete in the very
    // pass in which a's completion kills it.
    Tweens::moveTo(b->transform(), {1, 0, 0}, 0.05f).onComplete([&] { ++bCompleted; });
    engine.run(30, kFrame);
    EXPECT_EQ(bCompleted, 0);
    EXPECT_EQ(seen, label);
    EXPECT_TRUE(chainedDone);
    EXPECT_EQ(c->transform().position(), (Vec3{2, 0, 0}));

    // From inside an update callback: the calling tween itself gets no completion.
    int completions = 0;
    int updates = 0;
    Tweens::moveTo(a->transform(), {9, 0, 0}, 1.f)
        .onUpdate([&] {
            // The third update kills its own tween. The count has to stay at 3 for the rest of the
            // 90 frames, and neither tween may complete.
            if (++updates == 3) Tweens::killAll();
        })
        .onComplete([&] { ++completions; });
    Tweens::moveTo(b->transform(), {9, 0, 0}, 1.f).onComplete([&] { ++completions; });
    engine.run(90, kFrame);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(TweenTest, KillByTargetAndByHandle) {
    auto* a = make("a");
    auto* b = make("b");
    auto* h = a->addComponent<Holder>();
    Tween aMove = Tweens::moveTo(a->transform(), {1, 0, 0}, 1.f);
    Tween aValue = Tweens::value(*h, 0, 1, 1.f, [](float) {});
    Tween bMove = Tweens::moveTo(b->transform(), {1, 0, 0}, 1.f);
    Tween bScale = Tweens::scaleTo(b->transform(), 2.f, 1.f);
    // A GameObject stands for its transform and components.
    EXPECT_EQ(Tweens::kill(*a), 2);
    EXPECT_FALSE(aMove.isActive());
    EXPECT_FALSE(aValue.isActive());
    EXPECT_TRUE(bMove.isActive());
    // Killing through a handle ends that one tween and leaves the other tween on the same
    // transform running.
    bScale.kill();
    EXPECT_FALSE(bScale.isActive());
    EXPECT_TRUE(bMove.isActive());
    // Returns 1, not 2, because the scale tween on this transform has already been killed and is
    // not counted again.
    EXPECT_EQ(Tweens::kill(b->transform()), 1);
    EXPECT_FALSE(bMove.isActive());
}

TEST_F(TweenTest, FromModeJumpsToTheGivenValueAndReturnsToTheCurrentOne) {
    auto* go = make();
    go->transform().setLocalScale({2, 2, 2});
    // from() swaps the roles: 3 becomes the start, and the scale the object has now, 2, becomes
    // the end.
    Tweens::scaleTo(go->transform(), Vec3{3, 3, 3}, 0.5f).setEase(Ease::InOutBack).from();
    EXPECT_EQ(go->transform().localScale(), (Vec3{3, 3, 3})) << "jumps at once";
    // 15 frames are half of 0.5 s. InOutBack passes 0.5 at its middle, so the scale on its way
    // from 3 to 2 is about 2.5.
    engine.run(15, kFrame);
    EXPECT_NEAR(go->transform().localScale().x, 2.5f, 0.05f) << "half-way back";
    engine.run(30, kFrame);
    EXPECT_EQ(go->transform().localScale(), (Vec3{2, 2, 2}));

    // An alpha-only fade from 0 keeps the colour's own red, green and blue.
    auto* h = go->addComponent<Holder>();
    h->color = {0.5f, 0.25f, 1.f, 0.8f};
    // The fade's end value is read from the current alpha, 0.8, before the colour jumps to alpha
    // 0.
    Tweens::fadeTo(
        *h, [h] { return h->color; }, [h](Color c) { h->color = c; }, 0.f, 0.2f)
        .from();
    EXPECT_EQ(h->color, (Color{0.5f, 0.25f, 1.f, 0.f}));
    engine.run(20, kFrame);
    EXPECT_EQ(h->color, (Color{0.5f, 0.25f, 1.f, 0.8f}));
}

TEST_F(TweenTest, UnscaledTweenRunsAtTimeScaleZeroAndScaledDoesNot) {
    auto* a = make("a");
    auto* b = make("b");
    bool unscaledDone = false;
    Tweens::moveTo(a->transform(), {1, 0, 0}, 0.5f).setUnscaled().onComplete([&] { unscaledDone = true; });
    Tweens::moveTo(b->transform(), {1, 0, 0}, 0.5f);
    // The time scale is set through a static call, not on one tween, so it has to be put back to 1
    // before b can be checked.
    Time::setTimeScale(0);
    // 40 frames are 0.667 s of unscaled time, enough for a's 0.5 s, while b's scaled time stands
    // still.
    engine.run(40, kFrame);
    EXPECT_TRUE(unscaledDone);
    EXPECT_EQ(a->transform().position(), (Vec3{1, 0, 0}));
    EXPECT_EQ(b->transform().position(), (Vec3{0, 0, 0}));
    Time::setTimeScale(1);
    // None of the frames at scale 0 may have counted for b, and this run alone covers its whole
    // duration.
    engine.run(40, kFrame);
    EXPECT_EQ(b->transform().position(), (Vec3{1, 0, 0}));
}

TEST_F(TweenTest, RotationToTargetMinus3600SpinsTenTurnsAndLandsOnTarget) {
    struct Case {
        float startAngle, target;
    };
    // A wheel that has already turned (its local angle far from [0, 360)) still spins from its
    // normalised angle.
    // From 0 to 0 - 3600 is exactly ten turns; a wheel left at -3600 by the last spin turns ten more.
    for (Case c : {Case{0, 0}, Case{-3600, 0}, Case{725, 90}, Case{-45, 315}}) {
        SCOPED_TRACE(c.startAngle);
        auto* wheel = make("wheel");
        wheel->transform().setLocalRotationZ(c.startAngle);
        // Where the spin should begin: -3600 becomes 0, 725 becomes 5 and -45 becomes 315.
        const float start = mathf::normalizeAngle(c.startAngle);
        float first = 0, last = 0;
        int updates = 0;
        bool backwardsOnly = true;
        Tweens::rotateTo(wheel->transform(), c.target - 3600, 3.f).setEase(Ease::InOutCirc).onUpdate([&] {
            // Uses the raw local angle, which goes on past -360. A normalised angle would jump at
            // each full turn and hide both the number of turns and the direction.
            float raw = wheel->transform().localRotationZ();
            // The first update has no earlier angle to compare with, so it is only recorded.
            if (updates++ == 0)
                first = raw;
            else if (raw > last)
                backwardsOnly = false;
            last = raw;
        });
        engine.run(200, kFrame);
        EXPECT_LE(first, start);
        // InOutCirc starts very gently: one frame of 3 s moves about 0.11 degrees out of 3600, so
        // the first angle lies less than a degree below the start. Starting from the raw 725 would
        // put it hundreds of degrees off.
        EXPECT_GT(first, start - 1.f) << "starts from the normalised angle, not the raw one";
        EXPECT_TRUE(backwardsOnly);
        EXPECT_EQ(last, c.target - 3600);
        // The world angle comes back within one turn, so the raw -3510 of the third case reads as
        // 90.
        EXPECT_NEAR(wheel->transform().rotationZ(), c.target, 1e-3f);
    }
}

TEST_F(TweenTest, ZeroLengthTweenLandsOnItsFirstUpdateWithCallbacks) {
    auto* go = make();
    std::vector<std::string> log;
    Tweens::scaleTo(go->transform(), 35.f, 0.f).onUpdate([&] { log.push_back("u"); }).onComplete([&] {
        log.push_back("c");
    });
    EXPECT_EQ(go->transform().localScale(), (Vec3{1, 1, 1})) << "not before the manager runs";
    // One step gives a single update and then the completion, the same order as for a tween with a
    // duration.
    engine.step(kFrame);
    EXPECT_EQ(go->transform().localScale(), (Vec3{35, 35, 35}));
    EXPECT_EQ(log, (std::vector<std::string>{"u", "c"}));

    // Its delay still counts; its loops do not.
    auto* h = go->addComponent<Holder>();
    int completions = 0;
    // Endless loops of zero length would never finish within a frame, so the loop count is ignored
    // here and the tween completes once.
    Tweens::value(*h, 0, 7, 0.f, [h](float v) { h->value = v; }).setDelay(0.1f).setLoops(-1).onComplete([&] {
        ++completions;
    });
    // 3 frames are 0.05 s, inside the delay of 0.1 s; the 5 frames after that bring the total to
    // 0.133 s.
    engine.run(3, kFrame);
    EXPECT_EQ(h->value, 0.f);
    engine.run(5, kFrame);
    EXPECT_EQ(h->value, 7.f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, LoopsRestartYoyoAndForever) {
    auto* a = make("a");
    auto* b = make("b");
    auto* c = make("c");
    int aDone = 0, bDone = 0, cDone = 0;
    // Each restart begins again at 0, so x at 0.25 s depends on the current pass alone, which
    // covers 0.2 to 0.3 s.
    Tweens::localMoveTo(a->transform(), {1, 0, 0}, 0.1f).setLoops(3).onComplete([&] { ++aDone; });
    // Two passes, one out and one back, so the end value of the whole tween is its start.
    Tweens::localMoveTo(b->transform(), {1, 0, 0}, 0.1f).setLoops(2, TweenLoop::Yoyo).onComplete([&] {
        ++bDone;
    });
    Tween forever =
        Tweens::localMoveTo(c->transform(), {1, 0, 0}, 0.1f).setLoops(-1, TweenLoop::Yoyo).onComplete([&] {
            ++cDone;
        });
    engine.run(15, kFrame);  // 0.25 s: a is half-way through its third loop; b ended at 0.2 s
    EXPECT_EQ(bDone, 1);
    EXPECT_EQ(b->transform().localPosition(), (Vec3{0, 0, 0})) << "an even yoyo ends where it began";
    EXPECT_EQ(aDone, 0);
    float x = a->transform().localPosition().x;
    EXPECT_GT(x, 0.3f);
    EXPECT_LT(x, 0.7f);
    // Brings the total to 0.417 s, past the 0.3 s that three loops take.
    engine.run(10, kFrame);
    EXPECT_EQ(aDone, 1);
    EXPECT_EQ(a->transform().localPosition(), (Vec3{1, 0, 0}));
    // Ten more seconds, about a hundred passes. The endless tween must neither complete nor drift
    // out of the range between its two ends.
    engine.run(600, kFrame);
    EXPECT_EQ(cDone, 0);
    EXPECT_TRUE(forever.isActive());
    float cx = c->transform().localPosition().x;
    EXPECT_GE(cx, 0.f);
    EXPECT_LE(cx, 1.f);
}

TEST_F(TweenTest, WarmPoolDoesNotGrow) {
    std::vector<GameObject*> objects;
    for (int i = 0; i < 20; ++i) objects.push_back(make());
    for (int round = 0; round < 5; ++round) {
        // 0.05 s is three frames, so the five frames below end all twenty tweens before the next
        // round starts.
        for (GameObject* go : objects) Tweens::moveTo(go->transform(), {1.f * round, 0, 0}, 0.05f);
        engine.run(5, kFrame);
        EXPECT_EQ(tweens().activeCount(), 0u);
        // Twenty tweens run at a time, so the pool may hold twenty records. A larger number in a
        // later round would mean that ended records are not being reused.
        EXPECT_EQ(tweens().poolSize(), 20u) << "round " << round;
    }
}

TEST_F(TweenTest, HandleOfAnEndedTweenIgnoresSetUpAndAStaleHandleNeverKillsTheSlotsNewTween) {
    auto* go = make();
    // With a duration of zero, the single step below ends it and frees its slot.
    Tween first = Tweens::moveTo(go->transform(), {1, 0, 0}, 0.f);
    engine.step(kFrame);
    ASSERT_FALSE(first.isActive());
    Tween second = Tweens::moveTo(go->transform(), {2, 0, 0}, 0.1f);  // reuses the slot
    // Both handles name the same slot, so the slot number alone cannot tell a stale handle from a
    // live one.
    EXPECT_EQ(second.id().slot, first.id().slot);
    first.kill();
    // If these calls reached the new tween, a delay of 5 s would keep it from landing within the
    // 10 frames below.
    first.setDelay(5).setEase(Ease::InExpo);
    EXPECT_TRUE(second.isActive());
    engine.run(10, kFrame);
    EXPECT_EQ(go->transform().position(), (Vec3{2, 0, 0}));
}

TEST_F(TweenTest, SpriteAndImageColourAndFadeTweens) {
    auto* sprite = make("sprite")->addComponent<SpriteRenderer>();
    auto* image = make("image")->addComponent<Image>();
    sprite->setColor({1, 0.5f, 0.25f, 1});
    image->setColor({0.1f, 0.2f, 0.3f, 1});
    Tweens::fadeTo(*sprite, 0.f, 0.2f);
    Tweens::colorTo(*image, Color{0.5f, 0.5f, 0.5f, 0.5f}, 0.2f);
    engine.run(20, kFrame);
    // The fade changes alpha and leaves red, green and blue alone, while the colour tween on the
    // image moves all four channels.
    EXPECT_EQ(sprite->color(), (Color{1, 0.5f, 0.25f, 0}));
    EXPECT_EQ(image->color(), (Color{0.5f, 0.5f, 0.5f, 0.5f}));

    // Destroying the component alone ends its tween.
    Tween t = Tweens::colorTo(*sprite, Color::black(), 1.f);
    engine.run(2, kFrame);
    GameObject::destroy(sprite);
    // Destruction is queued, so frames have to run before the component is gone and its tween has
    // ended.
    engine.run(2, kFrame);
    EXPECT_FALSE(t.isActive());
}

TEST_F(TweenTest, KillTreeStopsAnObjectAndItsChildrenOptionallyCompleting) {
    auto* root = make("root");
    auto* child = make("child");
    child->transform().setParent(&root->transform());
    auto* grandchild = make("grandchild");
    grandchild->transform().setParent(&child->transform());
    auto* other = make("other");
    auto* h = grandchild->addComponent<Holder>();
    int completions = 0;
    Tweens::moveTo(root->transform(), {1, 0, 0}, 1.f).onComplete([&] { ++completions; });
    // The long delay means this tween has not started when it is killed, so both kinds of kill are
    // also tried on a waiting tween.
    Tweens::scaleTo(child->transform(), 3.f, 1.f).setDelay(5).onComplete([&] { ++completions; });
    Tweens::value(*h, 0, 4, 1.f, [h](float v) { h->value = v; }).setLoops(-1);
    Tween outside = Tweens::moveTo(other->transform(), {1, 0, 0}, 1.f);
    engine.step(kFrame);

    // Counts the waiting tween and the endless one. The root's own tween lies above the child and
    // goes on running.
    EXPECT_EQ(Tweens::killTree(*child), 2) << "the child and the grandchild's component";
    EXPECT_FLOAT_EQ(child->transform().localScale().x, 1.f) << "killed where it stood";
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(outside.isActive());

    // Starts the two killed tweens again, so that the completing kill from the root meets one
    // running, one waiting and one endless tween.
    Tweens::scaleTo(child->transform(), 3.f, 1.f).setDelay(5).onComplete([&] { ++completions; });
    Tweens::value(*h, 0, 4, 1.f, [h](float v) { h->value = v; }).setLoops(-1);
    // With true, each tween is taken to its end value before it ends: the root's move, the child's
    // scale and the grandchild's value make three.
    EXPECT_EQ(Tweens::killTree(*root, true), 3);
    EXPECT_EQ(completions, 2) << "completed ones call back, the endless loop has no callback";
    EXPECT_FLOAT_EQ(root->transform().position().x, 1.f);
    EXPECT_FLOAT_EQ(child->transform().localScale().x, 3.f) << "landed, delay or not";
    EXPECT_FLOAT_EQ(h->value, 4.f);
    EXPECT_TRUE(outside.isActive());
    // What remains is the tween on the object outside the tree.
    EXPECT_EQ(tweens().activeCount(), 1u);
}

// A pooled (deactivated) damage number must not float on in the pool: its tweens end quietly, and the
// number taken out again runs only the tweens it starts then.
TEST_F(TweenTest, TweensOfAnInactiveObjectEndQuietly) {
    auto* pool = make("pool");
    auto* number = make("number");
    number->transform().setParent(&pool->transform());
    int completions = 0;
    Tween rise = Tweens::moveTo(number->transform(), {0, 2, 0}, 1.f).onComplete([&] { ++completions; });
    engine.step(kFrame);
    float y = number->transform().position().y;
    // The parent is switched off, not the number itself, so being inactive through an ancestor has
    // to end the tween as well.
    pool->setActive(false);
    engine.step(kFrame);
    EXPECT_FALSE(rise.isActive());
    // The height is the one read before deactivation, so the tween ended without another move and
    // without jumping to its end.
    EXPECT_FLOAT_EQ(number->transform().position().y, y);
    pool->setActive(true);
    number->transform().setPosition({0, 0, 0});
    Tween again = Tweens::moveTo(number->transform(), {0, 1, 0}, 0.5f).onComplete([&] { ++completions; });
    // 40 frames are 0.667 s, past the new tween's 0.5 s. Landing at 1 and not 2 shows that the old
    // rise did not come back to life.
    for (int i = 0; i < 40; ++i) engine.step(kFrame);
    EXPECT_FALSE(again.isActive());
    EXPECT_FLOAT_EQ(number->transform().position().y, 1.f);
    // One completion, from the second tween; the first ended without its callback.
    EXPECT_EQ(completions, 1);

    // Started and activated in the same frame, before tweens advance, it runs.
    number->setActive(false);
    // Creating a tween on an inactive object is allowed. Activity is judged when tweens advance,
    // so switching the object on before the next step is enough.
    Tween armed = Tweens::scaleTo(number->transform(), 2.f, 0.5f);
    number->setActive(true);
    engine.step(kFrame);
    EXPECT_TRUE(armed.isActive());
}
