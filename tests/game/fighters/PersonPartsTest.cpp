// The small components a fighter figure is made of: the pose memory of its parts, the animation
// event receiver and the per-hero picture swap.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/fighters/AnimEvent.h"
#include "game/fighters/ObjBase.h"
#include "game/fighters/SetSpriteHero.h"

using eng::GameObject;
using eng::Vec3;

namespace {

class PersonPartsTest : public ::testing::Test {
  protected:
    eng::Engine engine;
};

TEST_F(PersonPartsTest, APartRemembersThePoseItWokeWithBeforeItsFirstFrame) {
    GameObject *hand = nullptr, *bow = nullptr;
    ObjBase* memory = nullptr;
    {
        // The bow gets its pose before the ObjBase is added and before the scope closes, so this
        // is the pose the component finds when it wakes.
        eng::BuildScope scope;
        hand = GameObject::create("hand");
        bow = GameObject::create("bow", &hand->transform());
        bow->transform().setLocalPosition({0, -2.34f, 0});
        bow->transform().setLocalEulerAngles({0, 0, -84.8f});
        bow->transform().setLocalScale({1, 1.5f, 1});
        memory = bow->addComponent<ObjBase>();
    }
    // Thrown free and tumbled, all before any frame ran (no start yet).
    bow->transform().setParent(nullptr, true);
    bow->transform().setPosition({5, 5, 0});
    bow->transform().setLocalEulerAngles({0, 0, 33});
    bow->transform().setLocalScale({2, 2, 1});
    // The reset has to bring back the parent as well as the numbers, because a local pose puts the
    // bow in the right place only under the hand.
    memory->onReset();
    EXPECT_EQ(bow->transform().parent(), &hand->transform());
    EXPECT_EQ(bow->transform().localPosition(), Vec3(0, -2.34f, 0));
    // The angle is compared with a tolerance, unlike position and scale, since it may pick up
    // rounding on its way through the rotation.
    EXPECT_NEAR(bow->transform().localEulerAngles().z, -84.8f, 1e-4f);
    EXPECT_EQ(bow->transform().localScale(), Vec3(1, 1.5f, 1));

    // A later start does not take a new pose.
    bow->transform().setLocalPosition({1, 1, 0});
    // This first frame gives the component its start while the bow is at {1, 1, 0}. The reset
    // after it must still lead to -2.34, so start may not overwrite what was stored on waking.
    engine.step(1 / 60.f);
    memory->onReset();
    EXPECT_EQ(bow->transform().localPosition(), Vec3(0, -2.34f, 0));
}

TEST_F(PersonPartsTest, AnimationEventsDisableTheirObjectAndIgnoreWhatTheyDoNotKnow) {
    GameObject* effect = GameObject::create("effect");
    auto* events = effect->addComponent<AnimEvent>();
    eng::AnimationEvent unknown;
    unknown.function = "somethingElse";
    // The return value tells whether the name was recognised: false for an unknown one, true for
    // moveDone even though there is nothing for it to act on here.
    EXPECT_FALSE(events->onAnimationEvent(unknown));
    eng::AnimationEvent arrival;
    arrival.function = "moveDone";
    EXPECT_TRUE(events->onAnimationEvent(arrival)) << "known, and harmless without a hero";
    EXPECT_TRUE(effect->activeSelf());

    auto clip = std::make_shared<eng::AnimationClip>("flash", 0.2f);
    // The event sits exactly on the clip's end at 0.2 s, the spot where an event is most easily
    // missed.
    clip->event(0.2f, "disableObj");
    auto* animator = effect->addComponent<eng::Animator>();
    animator->addClip(clip);
    animator->play("flash");
    // At 60 frames a second the clip takes about 12 frames; 20 leave some room, and the loop ends
    // as soon as the effect is off.
    for (int i = 0; i < 20 && effect->activeSelf(); ++i) engine.step(1 / 60.f);
    EXPECT_FALSE(effect->activeSelf()) << "the clip's end put the effect away";
}

TEST_F(PersonPartsTest, APartShowsThePictureOfTheEquippedHero) {
    auto talvek = std::make_shared<eng::Sprite>(), morrik = std::make_shared<eng::Sprite>();
    GameObject* part = GameObject::create("head");
    auto* renderer = part->addComponent<eng::SpriteRenderer>();
    auto* dress = part->addComponent<SetSpriteHero>();
    // The position in this list is the index that show() takes, so show(1) picks the second
    // picture.
    dress->sprs = {talvek, morrik};
    dress->show(1);
    EXPECT_EQ(renderer->sprite(), morrik) << "its own renderer when none is set";
    dress->show(0);
    EXPECT_EQ(renderer->sprite(), talvek);
    // Index 5 lies outside the list, so the picture from show(0) has to stay, not be cleared.
    dress->show(5);
    EXPECT_EQ(renderer->sprite(), talvek) << "an index beyond the two pictures changes nothing";
}

}  // namespace
