/*
 * Builds the round's plank, rope, saw, gift and coin as object trees in code, and wires each
 * controller's pointers to the components made beside it. registerObstacleContent comes first: it
 * registers the art that the builders look up by path, sets which layers may touch, and registers
 * the coin builder as a template. The three obstacles start as inactive roots, while the gift
 * stays active with its parts switched off one by one. Their animators share the clips held by
 * obstacleClip.
 */
#include "content/obstacles/ObstacleTemplates.h"

#include <array>
#include <memory>
#include <string>

#include "content/art/DuelSprites.h"
#include "content/fighters/FigureGeometry.h"
#include "content/obstacles/ObstacleArt.h"
#include "content/sound/Sounds.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/fighters/Arrow.h"
#include "game/fighters/Coin.h"
#include "game/fighters/ItemEarn.h"
#include "game/fighters/MyRotate.h"
#include "game/fighters/Rope.h"
#include "game/fighters/RopeController.h"
#include "game/fighters/ShawController.h"
#include "game/fighters/WoodController.h"
#include "game/match/GameManager.h"

namespace content {

using namespace eng;

namespace {

// In front of the stairs (-60) and pinned arrows (-50), behind fighters and flying arrows.
constexpr int kObstacleOrder = -40;
// Among these three, coins draw lowest and the gift highest, so a burst covers a coin but not a
// gift. The gift's glow takes kGiftOrder - 1, just behind its picture.
constexpr int kImpackOrder = 62;
constexpr int kGiftOrder = 70;
constexpr int kCoinOrder = 58;

// Plank and rope: heavy enough that an arrow's push reads as a swing, not a flick.
constexpr float kPlankMass = 1.f;
constexpr float kPlankAngularDrag = 0.6f;
constexpr float kRopeMass = 14.f;
constexpr float kRopeDrag = 0.4f;
constexpr float kRopeAngularDrag = 0.8f;
constexpr float kCoinMass = 1.f;
constexpr size_t kPinnedArrowsRoom = 16;
constexpr float kCoinRadius = 0.12f;

// Builds a new clip on each call; obstacleClip calls it once per name and keeps the result. Tracks
// addressed to "pic" need a child of that name under the object with the Animator, which impack()
// and buildGiftItem() create.
AnimationClipPtr makeClip(std::string_view name) {
    if (name == "shawSpin") {
        auto c = std::make_shared<AnimationClip>("shawSpin", 0.45f, true);
        // One full turn in 0.45 s, or 800 degrees a second. The last key shows the same angle as
        // the first, so the repeat has no jump.
        c->rotationZ("", {{0.f, 0.f}, {0.45f, -360.f}});
        return c;
    }
    if (name == "itemFloat") {
        auto c = std::make_shared<AnimationClip>("itemFloat", 1.6f, true);
        // The first and last positions are equal so that the loop closes. The sideways drift peaks
        // at 0.4 s and 1.2 s, the same moments as the tilt below.
        c->localPosition("", {{0.f, Vec3{0, 0, 0}},
                              {0.4f, Vec3{0.05f, 0.12f, 0}},
                              {0.8f, Vec3{0, 0.18f, 0}},
                              {1.2f, Vec3{-0.05f, 0.12f, 0}},
                              {1.6f, Vec3{0, 0, 0}}});
        c->rotationZ("pic", {{0.f, 0.f}, {0.4f, 6.f}, {1.2f, -6.f}, {1.6f, 0.f}});
        return c;
    }
    if (name == "impackBurst") {
        // The length follows kRemoveTime, but the keys below are fixed and end at 1 s. Changing
        // that constant does not stretch them, so adjust both together.
        auto c = std::make_shared<AnimationClip>("impackBurst", ObstaclesBase::kRemoveTime, false);
        c->scale("pic",
                 {{0.f, Vec3{0.4f, 0.4f, 1}}, {0.15f, Vec3{1.1f, 1.1f, 1}}, {1.f, Vec3{1.35f, 1.35f, 1}}});
        // Fully opaque up to 0.45 s, then faded to clear at 1 s while the scale is still growing.
        c->color("pic", {{0.f, Color::white()}, {0.45f, Color::white()}, {1.f, Color(1, 1, 1, 0)}});
        return c;
    }
    QC_LOG_ERROR("No obstacle clip '{}'", name);
    return nullptr;
}

GameObject* spriteChild(std::string name, Transform& parent, std::string_view sprite, Vec3 local, int order) {
    GameObject* go = GameObject::create(std::move(name), &parent);
    go->transform().setLocalPosition(local);
    go->addComponent<SpriteRenderer>(Resources::loadSprite(obstacleSpritePath(sprite)))
        ->setSortingOrder(order);
    return go;
}

// Play-on-awake is off so that activating the object does not sound the clip by itself.
AudioSource* sound(GameObject& go, std::string_view name) {
    auto* audio = go.addComponent<AudioSource>();
    audio->setPlayOnAwake(false);
    audio->setClip(Resources::loadAudioClip(soundPath(name)));
    return audio;
}

// The break-up burst: hidden until the obstacle is removed; showing it plays the burst.
GameObject* impack(Transform& parent, std::string_view sprite) {
    GameObject* go = GameObject::create("impack", &parent);
    spriteChild("pic", go->transform(), sprite, {}, kImpackOrder);
    go->addComponent<Animator>()->addClip(obstacleClip("impackBurst"));
    go->setActive(false);
    return go;
}

// A swinging part: dynamic, hinged to the world at its own origin, on the arrows-only layer.
Rigidbody2D* hingedBody(GameObject& go, float mass, float drag, float angularDrag) {
    // The layer is set here, so buildWood and buildRope need not do it; buildShaw has no hinged
    // body and sets its own.
    go.setLayer(kLayerObstacle);
    auto* rb = go.addComponent<Rigidbody2D>(RigidbodyType2D::Dynamic);
    rb->setMass(mass);
    rb->setDrag(drag);
    rb->setAngularDrag(angularDrag);
    // The collider's place relative to this pivot decides the motion: the plank's box is centred
    // on it and turns about its middle, while the rope's box lies below it and swings like a
    // pendulum.
    go.addComponent<HingeJoint2D>()->setAnchor({0, 0});
    return rb;
}

GameObject* obstacleRoot(std::string name) {
    GameObject* root = GameObject::create(std::move(name));
    return root;
}

ObstaclesBase* buildWood() {
    GameObject* root = obstacleRoot("Wood");
    GameObject* plank = GameObject::create("wood", &root->transform());
    plank->transform().reserveChildren(kPinnedArrowsRoom);  // arrows pin into it during play
    auto* wood = plank->addComponent<WoodController>();
    wood->rigBody = hingedBody(*plank, kPlankMass, 0.f, kPlankAngularDrag);
    auto* spr = plank->addComponent<SpriteRenderer>(Resources::loadSprite(obstacleSpritePath("plank")));
    spr->setSortingOrder(kObstacleOrder);
    wood->spr = spr;
    auto* trigger = plank->addComponent<BoxCollider2D>(Vec2{1.6f, 0.24f});
    trigger->setIsTrigger(true);
    wood->pcollider = trigger;
    wood->audioSource = sound(*plank, "plank");
    // The burst hangs under the root beside the plank, not under the plank, so it does not turn
    // with the swing and can show while the plank itself is hidden.
    wood->impack = impack(root->transform(), "impack_wood");
    root->setActive(false);
    return wood;
}

ObstaclesBase* buildRope() {
    GameObject* root = obstacleRoot("Rope");
    spriteChild("anchor", root->transform(), "rope_anchor", {0, 0.05f, 0}, kObstacleOrder + 1);
    GameObject* hang = GameObject::create("rope", &root->transform());
    auto* settings = hang->addComponent<Rope>();
    settings->nodes = {{0, 0, 0}, {0, -2.45f, 0}};
    settings->HangFirstSegment = true;
    hang->transform().reserveChildren(kPinnedArrowsRoom);  // arrows pin into it during play
    auto* rope = hang->addComponent<RopeController>();
    rope->rigBody = hingedBody(*hang, kRopeMass, kRopeDrag, kRopeAngularDrag);
    auto* spr = hang->addComponent<SpriteRenderer>(Resources::loadSprite(obstacleSpritePath("rope")));
    spr->setSortingOrder(kObstacleOrder);
    rope->spr = spr;
    // The controller and the Rope settings share this one renderer, so it can be added to the list
    // only after it has been created.
    settings->SegmentsTemplates.push_back(spr);
    // The whole rope and its weight catch arrows; the weight keeps the mass low so it swings.
    auto* trigger = hang->addComponent<BoxCollider2D>(Vec2{0.3f, 2.95f}, Vec2{0, -1.5f});
    // The box is 2.95 high and centred 1.5 below the pivot, so it reaches from y -0.025 down to
    // -2.975, past the last rope node at -2.45 and over the weight.
    trigger->setIsTrigger(true);
    rope->pcollider = trigger;
    rope->audioSource = sound(*hang, "rope");
    rope->impack = impack(root->transform(), "impack_rope");
    // Moves the burst from the pivot down to the weight, near the lower end of the trigger box.
    rope->impack->transform().setLocalPosition({0, -2.7f, 0});
    root->setActive(false);
    return rope;
}

// Unlike the plank and rope, the saw has no rigid body: the shawSpin clip turns it, and arrows
// meet only its round trigger.
ObstaclesBase* buildShaw() {
    GameObject* root = obstacleRoot("Shaw");
    GameObject* blade = GameObject::create("shaw", &root->transform());
    blade->setTag(std::string(kTagShaw));
    blade->setLayer(kLayerObstacle);
    blade->transform().reserveChildren(kPinnedArrowsRoom);  // arrows pin into it during play
    auto* saw = blade->addComponent<ShawController>();
    for (int i = 0; i < kSawPictures; ++i)
        saw->sprite_shaws.push_back(Resources::loadSprite(obstacleSpritePath(sawSpriteName(i))));
    // Starts with the first of the loaded pictures, so kSawPictures must be at least 1. The
    // controller keeps the whole list.
    auto* spr = blade->addComponent<SpriteRenderer>(saw->sprite_shaws[0]);
    spr->setSortingOrder(kObstacleOrder);
    saw->spr = spr;
    auto* trigger = blade->addComponent<CircleCollider2D>(0.48f);
    trigger->setIsTrigger(true);
    saw->pcollider = trigger;
    auto* spin = blade->addComponent<Animator>();
    spin->addClip(obstacleClip("shawSpin"));
    saw->animator = spin;
    saw->audioSource = sound(*blade, "saw");
    saw->impack = impack(root->transform(), "impack_saw");
    root->setActive(false);
    return saw;
}

// The coin starts inert, with a static body and a disabled collider, though its mass, damping and
// bounce are already set. Coin holds pointers to both parts.
GameObject* buildCoin(Transform* parent) {
    GameObject* root = GameObject::create("Coin", parent);
    root->setLayer(kLayerCoin);
    auto* coin = root->addComponent<Coin>();
    auto* rb = root->addComponent<Rigidbody2D>(RigidbodyType2D::Static);
    rb->setMass(kCoinMass);
    rb->setAngularDrag(1.f);
    coin->rigidbody2d = rb;
    auto* collider = root->addComponent<CircleCollider2D>(kCoinRadius);
    collider->setBounciness(0.45f);
    collider->setEnabled(false);
    coin->collider2d = collider;
    GameObject* pic = GameObject::create("pic", &root->transform());
    // The coin picture comes from the duel sprites, so spriteChild, which looks only among the
    // obstacle sprites, cannot be used here.
    pic->addComponent<SpriteRenderer>(Resources::loadSprite(duelSpritePath("coin")))
        ->setSortingOrder(kCoinOrder);
    return root;
}

}  // namespace

// The table is built on the first call and its clips are shared: all three bursts play the same
// impackBurst object, so changing a returned clip changes it for every user. A new clip needs a
// branch in makeClip, a row here and a larger array size. An unknown name is logged and gives
// null.
AnimationClipPtr obstacleClip(std::string_view name) {
    static const std::array<std::pair<std::string_view, AnimationClipPtr>, 3> clips{{
        {"shawSpin", makeClip("shawSpin")},
        {"itemFloat", makeClip("itemFloat")},
        {"impackBurst", makeClip("impackBurst")},
    }};
    for (const auto& [n, clip] : clips)
        if (n == name) return clip;
    QC_LOG_ERROR("No obstacle clip '{}'", name);
    return nullptr;
}

void registerObstacleContent() {
    registerObstacleArt();
    for (int layer = 0; layer < Physics2D::kLayerCount; ++layer) {
        // The last argument means "ignore". Layer 0 gives false, so coins collide there; every
        // other layer gives true. The next call does the same for obstacles, with the arrow layer
        // as the exception.
        Physics2D::ignoreLayerCollision(kLayerCoin, layer, layer != 0);
        Physics2D::ignoreLayerCollision(kLayerObstacle, layer, layer != figure::kLayerArrow);
    }
    Resources::registerTemplate(std::string(kCoinItemTemplate), buildCoin);
}

// The match receives the controllers, which sit on a child object; the inactive object is the root
// above each one.
void buildObstacles(GameManager& match) {
    match.wood = buildWood();
    match.rope = buildRope();
    match.shaw = buildShaw();
}

// Position and float are split over two objects: itemFloat writes the local position of "item"
// around zero, so the gift is placed by moving the root, kept in parrent. Moving "item" itself
// would be overwritten by the clip.
void buildGiftItem(GameManager& match) {
    GameObject* root = GameObject::create("ItemEarn");
    GameObject* item = GameObject::create("item", &root->transform());
    item->setLayer(kLayerObstacle);
    auto* gift = item->addComponent<ItemEarn>();
    gift->parrent = &root->transform();
    gift->gameManager = &match;

    GameObject* glow = spriteChild("eff", item->transform(), "gift_glow", {}, kGiftOrder - 1);
    glow->addComponent<MyRotate>()->Speed = -40.f;
    glow->setActive(false);
    gift->eff = glow;
    GameObject* pic = spriteChild("pic", item->transform(), giftSpriteName(0), {}, kGiftOrder);
    gift->spr = pic->getComponent<SpriteRenderer>();
    // Nothing is on offer yet, so the picture, glow, trigger and animator are each switched off
    // while the object stays active.
    gift->spr->setEnabled(false);
    // Stored by gift id, so the index into items must stay the same id that giftSpriteName takes.
    for (int id = 0; id < ItemEarn::kGiftCount; ++id)
        gift->items[static_cast<size_t>(id)] = Resources::loadSprite(obstacleSpritePath(giftSpriteName(id)));

    auto* area = item->addComponent<CircleCollider2D>(0.36f);
    area->setIsTrigger(true);
    area->setEnabled(false);
    gift->circle = area;
    auto* floating = item->addComponent<Animator>();
    floating->addClip(obstacleClip("itemFloat"));
    floating->setEnabled(false);
    gift->anim = floating;
    gift->audioSource = sound(*item, "gift");
}

}  // namespace content
