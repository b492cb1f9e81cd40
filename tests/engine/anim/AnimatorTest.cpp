/*
 * Plays small hand-made clips on a figure of a few nested objects and checks the resulting pose,
 * the events fired and the animator's state. Tests step the engine by fixed frame times, so each
 * expected value follows from frames times frame length. Adding a first clip to an enabled
 * animator starts it at once as the default state, which is why several tests never call play. The
 * probe component records events and can react from inside the callback, which covers changes made
 * while the animator is still being updated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

using namespace eng;

namespace {

constexpr float kFrame = 1 / 60.f;

// Counts the events it receives; optionally deactivates its object or plays a state, as the game's
// disableObj and moveDone do.
struct EventProbe : Behaviour, AnimationEventReceiver {
    std::vector<std::string> got;
    std::string deactivateOn;
    std::string playOn, playState;
    // The event is recorded before the reaction, so one that switches its own object off is still
    // counted.
    bool onAnimationEvent(const AnimationEvent& e) override {
        got.push_back(e.function);
        if (e.function == deactivateOn) gameObject().setActive(false);
        if (e.function == playOn) getComponent<Animator>()->play(playState);
        return true;
    }
    int count(const std::string& name) const {
        return static_cast<int>(std::count(got.begin(), got.end(), name));
    }
};

// Figure: root > Body > Arm, plus a decoy named Arm directly under the root.
struct Figure {
    GameObject* root;
    Transform* body;
    Transform* arm;
    Transform* decoy;
    Animator* animator;
};

// The decoy shares the name of the real arm but not its path, so a track that was bound by name
// alone could move the wrong part.
Figure makeFigure() {
    Figure f{};
    f.root = GameObject::create("Hero");
    f.body = &GameObject::create("Body", &f.root->transform())->transform();
    f.arm = &GameObject::create("Arm", f.body)->transform();
    f.decoy = &GameObject::create("Arm", &f.root->transform())->transform();
    f.animator = f.root->addComponent<Animator>();
    return f;
}

// All tracks run linearly over the whole length, so half-way the arm is at 30 degrees with scale
// (0, 1.5, 1) and the body is at (1, 1, 0).
std::shared_ptr<AnimationClip> swingClip(const char* name, float length, bool loop) {
    auto clip = std::make_shared<AnimationClip>(name, length, loop);
    clip->rotationZ("Body/Arm", {{0, 10}, {length, 50}});
    clip->localPosition("Body", {{0, {0, 1, 0}}, {length, {2, 1, 0}}});
    clip->scale("Body/Arm", {{0, {1, 1, 1}}, {length, {-1, 2, 1}}});
    return clip;
}

class AnimatorTest : public ::testing::Test {
  protected:
    Engine engine;
};

}  // namespace

TEST_F(AnimatorTest, PlayAppliesTheFirstFrameAtOnceAndDisablingHoldsThePose) {
    Figure f = makeFigure();
    f.animator->addClip(swingClip("Idle", 1.f, true));
    // Knock the parts about as a ragdoll would: playing restores absolute values.
    f.arm->setLocalRotationZ(170);
    f.body->setLocalPosition({-3, -4, 0});
    f.arm->setLocalScale({5, 5, 5});
    f.animator->play("Idle");
    // No frame has been stepped yet: play itself writes the first keys.
    EXPECT_EQ(f.arm->localRotationZ(), 10.f);
    EXPECT_EQ(f.body->localPosition(), (Vec3{0, 1, 0}));
    EXPECT_EQ(f.arm->localScale(), (Vec3{1, 1, 1}));
    f.animator->setEnabled(false);
    engine.run(30, kFrame);
    EXPECT_EQ(f.arm->localRotationZ(), 10.f) << "the first frame's pose holds while disabled";
    // A disabled animator doesn't count as playing, yet it keeps the name of its state.
    EXPECT_FALSE(f.animator->isPlaying("Idle"));
    EXPECT_EQ(f.animator->currentStateName(), "Idle");

    // Enabled again, it restarts its default state and moves; disabled mid-way it stays put.
    f.animator->setEnabled(true);
    EXPECT_EQ(f.arm->localRotationZ(), 10.f);
    engine.run(30, kFrame);
    float mid = f.arm->localRotationZ();
    // 30 frames are 0.5 s, so the angle is 10 + 40 * 0.5 = 30.
    EXPECT_NEAR(mid, 30.f, 0.5f);
    EXPECT_TRUE(f.animator->isPlaying("Idle"));
    f.animator->setEnabled(false);
    engine.run(30, kFrame);
    EXPECT_EQ(f.arm->localRotationZ(), mid);
    EXPECT_EQ(f.decoy->localRotationZ(), 0.f) << "the track is bound by path, not by name";
}

TEST_F(AnimatorTest, TracksInterpolateBetweenKeysAndHoldTheLastKey) {
    Figure f = makeFigure();
    auto clip = std::make_shared<AnimationClip>("Walk", 1.f, false);
    // Keys out of order are sorted.
    clip->rotationZ("Body/Arm", {{1.f, 0}, {0, 0}, {0.25f, 40}});
    f.animator->addClip(clip);
    f.animator->play("Walk");
    engine.run(6, 1 / 48.f);  // 0.125 s
    // Half-way from 0 at 0 s to 40 at 0.25 s.
    EXPECT_NEAR(f.arm->localRotationZ(), 20.f, 1e-3f);
    engine.run(30, 1 / 48.f);  // 0.75 s: between 40 at 0.25 and 0 at 1
    // At 0.75 s two thirds of the way from 40 down to 0 are done, which leaves 40 / 3.
    EXPECT_NEAR(f.arm->localRotationZ(), 13.333f, 1e-2f);
    // Now at 1.375 s, past the end: the last key holds, and the normalized time stops at 1 instead
    // of growing further.
    engine.run(30, 1 / 48.f);
    EXPECT_EQ(f.arm->localRotationZ(), 0.f);
    EXPECT_FALSE(f.animator->isPlaying());
    EXPECT_EQ(f.animator->normalizedTime(), 1.f);
}

TEST_F(AnimatorTest, ActiveTrackSteps) {
    Figure f = makeFigure();
    auto clip = std::make_shared<AnimationClip>("Blink", 1.f, false);
    clip->active("Body/Arm", {{0, true}, {0.5f, false}, {1.f, true}});
    f.animator->addClip(clip);
    // The arm starts switched off, so the track has to reach an inactive object to turn it on.
    f.arm->gameObject().setActive(false);
    f.animator->play("Blink");
    EXPECT_TRUE(f.arm->gameObject().activeSelf()) << "first frame applied";
    engine.run(14, 1 / 32.f);  // 0.4375 s: still the first key
    EXPECT_TRUE(f.arm->gameObject().activeSelf());
    // 1/32 s has an exact binary value, so 16 frames add up to exactly 0.5 s and the key must take
    // effect on that very frame.
    engine.run(2, 1 / 32.f);  // 0.5 s
    EXPECT_FALSE(f.arm->gameObject().activeSelf());
    engine.run(15, 1 / 32.f);  // 0.96875 s: no half-way value for a flag
    EXPECT_FALSE(f.arm->gameObject().activeSelf());
    engine.run(1, 1 / 32.f);
    EXPECT_TRUE(f.arm->gameObject().activeSelf());
}

TEST_F(AnimatorTest, EventAtTheEndOfAOneShotClipFiresOnce) {
    // Frame times that land exactly on the end and ones that step over it.
    for (float dt : {0.125f, kFrame, 0.3f}) {
        SCOPED_TRACE(dt);
        Figure f = makeFigure();
        auto* probe = f.root->addComponent<EventProbe>();
        auto clip = std::make_shared<AnimationClip>("Jump3", 0.5f, false);
        clip->event(0.5f, "moveDone").event(0.f, "begin");
        f.animator->addClip(clip);
        f.animator->play("Jump3");
        // Every frame time carries on past the end of the clip, so an event that fired again on a
        // finished clip would be counted.
        engine.run(40, dt);
        EXPECT_EQ(probe->count("moveDone"), 1);
        EXPECT_EQ(probe->count("begin"), 1);
        // The clip lists moveDone first; events fire by time, not in the order they were added.
        EXPECT_EQ(probe->got.front(), "begin");
        GameObject::destroy(f.root);
        // Gives the destroyed figure a frame to go before the next pass builds another.
        engine.step(kFrame);
    }
}

TEST_F(AnimatorTest, EventAtTheEndOfALoopingClipFiresOncePerLoop) {
    struct Run {
        float dt;
        int frames;  // about 3.13 s: six whole loops and a quarter of the seventh
    };
    // 0.125 s frames land exactly on every event; 1/60 s frames do not.
    for (Run run : {Run{0.125f, 25}, Run{kFrame, 188}}) {
        SCOPED_TRACE(run.dt);
        Figure f = makeFigure();
        auto* probe = f.root->addComponent<EventProbe>();
        auto clip = std::make_shared<AnimationClip>("Float", 0.5f, true);
        clip->event(0.5f, "end").event(0.f, "start").event(0.25f, "mid");
        f.animator->addClip(clip);  // the default state starts on an enabled animator
        engine.run(run.frames, run.dt);
        // For a looping clip the normalized time keeps counting whole loops: 3.125 s / 0.5 s =
        // 6.25.
        EXPECT_NEAR(f.animator->normalizedTime(), 6.25f, 0.02f);
        EXPECT_EQ(probe->count("end"), 6);
        // The seventh loop has only reached about 0.125 s, short of mid at 0.25 s.
        EXPECT_EQ(probe->count("mid"), 6);
        // One at the very start plus one at each of the six wraps.
        EXPECT_EQ(probe->count("start"), 7);
        GameObject::destroy(f.root);
        engine.step(kFrame);
    }
}

TEST_F(AnimatorTest, EventMayDeactivateItsObjectAndAPooledEffectReplaysFromTheStart) {
    Figure f = makeFigure();
    auto* probe = f.root->addComponent<EventProbe>();
    probe->deactivateOn = "disableObj";
    auto clip = swingClip("Effect", 0.5f, false);
    clip->event(0.5f, "disableObj");
    clip->event(0.5f, "afterDisable");  // same time, later in the list: must not fire once the object is off
    f.animator->addClip(clip);
    // 40 frames are about 0.67 s, enough to pass the end at 0.5 s.
    engine.run(40, kFrame);
    EXPECT_FALSE(f.root->activeSelf());
    EXPECT_EQ(probe->count("disableObj"), 1);
    EXPECT_EQ(probe->count("afterDisable"), 0);
    // The last key's pose is written before the event switches the object off, so the effect
    // doesn't stop just short of its end.
    EXPECT_EQ(f.arm->localRotationZ(), 50.f);

    f.root->setActive(true);  // taken from the pool again
    // Activation restarts the default state and applies its first frame at once, so a reused
    // effect never shows its old end pose.
    EXPECT_EQ(f.arm->localRotationZ(), 10.f);
    engine.run(40, kFrame);
    // The restart also makes the end event due again.
    EXPECT_EQ(probe->count("disableObj"), 2);
}

TEST_F(AnimatorTest, EventMayPlayAnotherStateWhoseFirstFrameSticks) {
    Figure f = makeFigure();
    auto* probe = f.root->addComponent<EventProbe>();
    probe->playOn = "moveDone";
    probe->playState = "Idle";
    auto jump = std::make_shared<AnimationClip>("Jump3", 0.25f, false);
    jump->rotationZ("Body/Arm", {{0, 90}, {0.25f, 80}});
    jump->event(0.25f, "moveDone");
    auto idle = std::make_shared<AnimationClip>("Idle", 1.f, true);
    idle->rotationZ("Body/Arm", {{0, 5}, {1.f, 25}});
    f.animator->addClip(idle);
    f.animator->addClip(jump);
    // Idle was added first and is already running as the default state; this replaces it.
    f.animator->play("Jump3");
    engine.run(15, 1 / 40.f);  // crosses 0.25 s on the 10th frame
    EXPECT_EQ(f.animator->currentStateName(), "Idle");
    EXPECT_TRUE(f.animator->isPlaying("Idle"));
    // Five frames of 1/40 s remain after the switch, which gives 7.5 degrees. Were the jump's end
    // pose of 80 written after its event, or Idle's clock not started at zero, the value would
    // differ.
    EXPECT_NEAR(f.arm->localRotationZ(), 5 + 20 * (5 / 40.f), 1e-3f);
}

TEST_F(AnimatorTest, UnscaledAnimatorRunsAtTimeScaleZero) {
    Figure paused = makeFigure();
    Figure popup = makeFigure();
    paused.animator->addClip(swingClip("Idle", 1.f, false));
    popup.animator->addClip(swingClip("Open", 1.f, false));
    popup.animator->setUpdateMode(AnimatorUpdateMode::Unscaled);
    Time::setTimeScale(0);
    engine.run(30, kFrame);
    // Scaled time stands still, so this arm keeps the first frame's angle while the unscaled one
    // gets half-way.
    EXPECT_EQ(paused.arm->localRotationZ(), 10.f);
    EXPECT_NEAR(popup.arm->localRotationZ(), 30.f, 0.5f);
    // The time scale is shared, so it is put back for whatever runs next.
    Time::setTimeScale(1);
}

TEST_F(AnimatorTest, SpeedScalesTime) {
    Figure f = makeFigure();
    f.animator->addClip(swingClip("Idle", 1.f, false));
    f.animator->setSpeed(2);
    engine.run(15, kFrame);
    // 15 frames are 0.25 s, doubled by the speed to 0.5 s of a one-second clip.
    EXPECT_NEAR(f.animator->normalizedTime(), 0.5f, 1e-3f);
    EXPECT_NEAR(f.arm->localRotationZ(), 30.f, 0.05f);
}

TEST_F(AnimatorTest, SpriteColourAndUiTracks) {
    GameObject* root = GameObject::create("Panel");
    auto* sprite = GameObject::create("Glow", &root->transform())->addComponent<SpriteRenderer>();
    auto* rect = GameObject::create("Box", &root->transform())->addComponent<RectTransform>();
    auto* group = root->addComponent<CanvasGroup>();
    // Lies outside the track's range of 3 to 7, so the first check proves that the setter has been
    // called.
    float custom = -1;
    auto clip = std::make_shared<AnimationClip>("Show", 1.f, false);
    clip->color("Glow", {{0, Color{1, 1, 1, 0}}, {1, Color{1, 0, 0, 1}}});
    clip->anchoredPosition("Box", {{0, Vec2{0, -200}}, {1, Vec2{0, 0}}});
    // An empty path addresses the animator's own object.
    clip->canvasGroupAlpha("", {{0, 0.f}, {1, 1.f}});
    // The outer function gets the target object and returns the setter that receives each value.
    // Both capture custom by reference, so it must live as long as the clip is being played.
    clip->floatTrack(
        "", [&custom](GameObject&) { return std::function<void(float)>([&custom](float v) { custom = v; }); },
        {{0, 3.f}, {1, 7.f}});
    auto* animator = root->addComponent<Animator>();
    animator->addClip(clip);
    EXPECT_EQ(sprite->color(), (Color{1, 1, 1, 0}));
    EXPECT_EQ(rect->anchoredPosition(), (Vec2{0, -200}));
    EXPECT_EQ(group->alpha(), 0.f);
    EXPECT_EQ(custom, 3.f);
    engine.run(30, kFrame);
    // Half-way, green has gone from 1 to 0.5; the box is at -100, the alpha at 0.5 and the custom
    // value at 5.
    EXPECT_NEAR(sprite->color().g, 0.5f, 0.01f);
    EXPECT_NEAR(rect->anchoredPosition().y, -100.f, 1.f);
    EXPECT_NEAR(group->alpha(), 0.5f, 0.01f);
    EXPECT_NEAR(custom, 5.f, 0.05f);
    // 70 frames in all go past the one-second end, so the last keys must be met exactly.
    engine.run(40, kFrame);
    EXPECT_EQ(sprite->color(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(rect->anchoredPosition(), (Vec2{0, 0}));
    EXPECT_EQ(group->alpha(), 1.f);
    EXPECT_EQ(custom, 7.f);
}

TEST_F(AnimatorTest, MissingPathsAndUnknownStatesAreSkippedSafely) {
    Figure f = makeFigure();
    auto clip = std::make_shared<AnimationClip>("Idle", 1.f, true);
    clip->rotationZ("Body/NoSuchPart", {{0, 45}});
    clip->color("Body", {{0, Color::black()}});  // Body has no sprite renderer
    // The valid track comes last, which shows that the two that can't be bound don't stop the
    // rest.
    clip->rotationZ("Body/Arm", {{0, 12}});
    f.animator->addClip(clip);
    EXPECT_EQ(f.arm->localRotationZ(), 12.f);
    // An unknown name is ignored and the running state carries on.
    f.animator->play("NoSuchState");
    EXPECT_EQ(f.animator->currentStateName(), "Idle");
    engine.run(10, kFrame);
    EXPECT_TRUE(f.animator->isPlaying("Idle"));
}

TEST_F(AnimatorTest, DestroyedAnimatorLeavesTheSystem) {
    Figure a = makeFigure();
    Figure b = makeFigure();
    a.animator->addClip(swingClip("Idle", 1.f, true));
    b.animator->addClip(swingClip("Idle", 1.f, true));
    auto& system = engine.system<AnimatorSystem>();
    EXPECT_EQ(system.animatorCount(), 2u);
    GameObject::destroy(a.root);
    // Destruction may take effect only as frames are stepped, so the count is read after a few of
    // them.
    engine.run(3, kFrame);
    EXPECT_EQ(system.animatorCount(), 1u);
    // Here only the component goes and its object stays; the system must drop it just the same.
    GameObject::destroy(b.animator);
    engine.run(3, kFrame);
    EXPECT_EQ(system.animatorCount(), 0u);
}
