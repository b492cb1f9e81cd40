/*
 * Supplies the match's reusable objects and the clips they play. registerGameplayTemplates ties
 * each template name to a builder, which assembles a root with its children, fills the component
 * fields that point at them and returns the root. gameplayClip makes the clips once and hands out
 * shared pointers for the builders and the camera rig to add to their animators. Clips reach
 * children by name, so "pic", "num" and "Main Camera" in makeClip must match the objects built
 * under the animator. The builders load sprites by path, so the art must be registered before a
 * template is instantiated.
 */
#include "content/gameplay/GameplayTemplates.h"

#include <array>
#include <memory>
#include <string>

#include "content/art/BowArt.h"
#include "content/art/DuelArt.h"
#include "content/art/DuelSprites.h"
#include "content/fighters/FigureGeometry.h"
#include "content/sound/Sounds.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/fighters/AnimEvent.h"
#include "game/fighters/Arrow.h"
#include "game/fighters/NumberSpr.h"
#include "game/fighters/ObjTimeLife.h"
#include "game/match/Platform.h"

namespace content {

using namespace eng;

namespace {

// An object scaled by this comes out at world size under a parent shown at kFigureScale, because
// the two factors cancel.
constexpr float kFigureToWorld = 1.f / figure::kFigureScale;
// The bow whose colour each of the arrow's eight trails wears (one of the bows that use it).
constexpr std::array<int, Arrow::kTrailCount> kTrailBow{0, 11, 2, 1, 8, 4, 22, 6};

AnimationClipPtr makeClip(std::string_view name) {
    if (name == "arrowIdle") {
        auto c = std::make_shared<AnimationClip>("arrowIdle", 0.1f, false);
        // arrowFade ends at alpha 0; this single white key brings a reused arrow back to full
        // colour.
        c->color("", {{0.f, Color::white()}});
        return c;
    }
    if (name == "arrowFade") {
        // Stays solid for a moment so the player sees where it struck, then fades.
        auto c = std::make_shared<AnimationClip>("arrowFade", Arrow::kFadeTime, false);
        // The solid stretch ends at 0.9 s, so kFadeTime has to stay above 0.9 for the keys to run
        // in order.
        c->color("", {{0.f, Color::white()}, {0.9f, Color::white()}, {Arrow::kFadeTime, Color(1, 1, 1, 0)}});
        return c;
    }
    if (name == "numAnim") {
        // Thrown upward with a pop, then shrinks away before it goes back to the pool.
        auto c = std::make_shared<AnimationClip>("numAnim", 1.2f, false);
        c->localPosition("num", {{0.f, Vec3{0, 0, 0}}, {0.5f, Vec3{0, 0.55f, 0}}, {1.2f, Vec3{0, 0.75f, 0}}});
        c->scale("num", {{0.f, Vec3{0.4f, 0.4f, 1}},
                         {0.1f, Vec3{1.3f, 1.3f, 1}},
                         {0.25f, Vec3{1, 1, 1}},
                         {0.9f, Vec3{1, 1, 1}},
                         {1.2f, Vec3{0, 0, 1}}});
        return c;
    }
    if (name == "cameraVir") {
        auto c = std::make_shared<AnimationClip>("cameraVir", 0.3f, false);
        // The track begins and ends at zero, so repeated shakes leave no offset behind. Z stays 0,
        // which keeps the camera at the rig's depth.
        c->localPosition("Main Camera", {{0.f, Vec3{0, 0, 0}},
                                         {0.04f, Vec3{0.09f, 0.06f, 0}},
                                         {0.09f, Vec3{-0.08f, -0.05f, 0}},
                                         {0.15f, Vec3{0.06f, -0.06f, 0}},
                                         {0.21f, Vec3{-0.04f, 0.04f, 0}},
                                         {0.26f, Vec3{0.02f, -0.01f, 0}},
                                         {0.3f, Vec3{0, 0, 0}}});
        return c;
    }
    if (name == "effHit") {
        // Scale keys replace the local scale that buildHitEffect gives "pic", so each key has to
        // include this factor, or the picture would jump in size when the clip starts.
        const float k = kFigureToWorld;
        auto c = std::make_shared<AnimationClip>("effHit", 0.4f, false);
        c->scale("pic", {{0.f, Vec3{0.5f * k, 0.5f * k, 1}},
                         {0.08f, Vec3{1.3f * k, 1.3f * k, 1}},
                         {0.4f, Vec3{0.2f * k, 0.2f * k, 1}}});
        c->color("pic", {{0.f, Color::white()}, {0.25f, Color::white()}, {0.4f, Color(1, 1, 1, 0)}});
        return c;
    }
    if (name == "effHeadshot") {
        auto c = std::make_shared<AnimationClip>("effHeadshot", 0.9f, false);
        c->scale("", {{0.f, Vec3{0.3f, 0.3f, 1}}, {0.12f, Vec3{1.25f, 1.25f, 1}}, {0.25f, Vec3{1, 1, 1}}});
        c->localPosition("pic", {{0.f, Vec3{}}, {0.9f, Vec3{0, 0.35f, 0}}});
        c->color("pic", {{0.f, Color::white()}, {0.6f, Color::white()}, {0.9f, Color(1, 1, 1, 0)}});
        // Fires at the clip's last instant, when the fade has reached alpha 0. The AnimEvent that
        // buildHeadshotEffect puts beside the Animator is there to receive it.
        c->event(0.9f, "disableObj");
        return c;
    }
    if (name == "coinBurst") {
        auto c = std::make_shared<AnimationClip>("coinBurst", 0.8f, false);
        c->localPosition("pic", {{0.f, Vec3{}}, {0.3f, Vec3{0.15f, 0.7f, 0}}, {0.8f, Vec3{0.3f, 0.1f, 0}}});
        c->scale("pic",
                 {{0.f, Vec3{0.6f, 0.6f, 1}}, {0.15f, Vec3{1.1f, 1.1f, 1}}, {0.8f, Vec3{0.9f, 0.9f, 1}}});
        c->color("pic", {{0.f, Color::white()}, {0.6f, Color::white()}, {0.8f, Color(1, 1, 1, 0)}});
        c->event(0.8f, "disableObj");
        return c;
    }
    QC_LOG_ERROR("No gameplay clip '{}'", name);
    return nullptr;
}

GameObject* spriteChild(std::string name, GameObject& parent, SpritePtr sprite, Vec3 local, int order) {
    GameObject* go = GameObject::create(std::move(name), &parent.transform());
    go->transform().setLocalPosition(local);
    go->addComponent<SpriteRenderer>(std::move(sprite))->setSortingOrder(order);
    return go;
}

// A new arrow is inert: its body is static, its tip collider is off, and the flame and trails are
// inactive, so it neither falls nor strikes until those are switched. The pointers stored on the
// Arrow component lead to parts of this same object.
GameObject* buildArrow(Transform* parent) {
    GameObject* root = GameObject::create("Arrow", parent);
    root->setTag(std::string(kTagArrow));
    root->setLayer(figure::kLayerArrow);
    auto* rb = root->addComponent<Rigidbody2D>(RigidbodyType2D::Static);
    rb->setMass(kArrowMass);
    rb->setBullet(true);
    rb->setAngularDrag(2.f);  // a knocked-away arrow's spin dies down as it falls
    auto* spr = root->addComponent<SpriteRenderer>(Resources::loadSprite(arrowSpritePath(0)));
    spr->setSortingOrder(Arrow::kOrderFlying);
    // The tip circle: what strikes. Small, so an arrow grazing a zone's edge reads as a miss.
    auto* tip = root->addComponent<CircleCollider2D>(kArrowTipRadius, Vec2{kArrowTipAt, 0});
    tip->setIsTrigger(true);
    tip->setEnabled(false);
    auto* anim = root->addComponent<Animator>();
    anim->addClip(gameplayClip("arrowIdle"));
    anim->addClip(gameplayClip("arrowFade"));
    auto* audio = root->addComponent<AudioSource>();
    audio->setPlayOnAwake(false);
    audio->setClip(Resources::loadAudioClip(soundPath("bow")));

    auto* arrow = root->addComponent<Arrow>();
    arrow->rigid = rb;
    arrow->spr = spr;
    arrow->cir2d = tip;
    arrow->anim = anim;
    arrow->audioSource = audio;
    GameObject* shaft = GameObject::create("shaft", &root->transform());
    // registerGameplayTemplates sets this layer to ignore every layer, so the box adds weight
    // without contacts. Shifted by half its length, it spans from 0 to 2.5 along the arrow.
    shaft->setLayer(kLayerArrowShaft);
    auto* shaftBox = shaft->addComponent<BoxCollider2D>(Vec2{kArrowTipDistance, kArrowShaftHeight},
                                                        Vec2{kArrowTipDistance * 0.5f, 0});
    shaftBox->setIsTrigger(true);
    // arrowMassCentreAlong works from these same shapes: the shaft weighs 2.5 × 0.4 × 0.02 = 0.02
    // and the tip circle about 0.08 at density 1, which puts the balance point about 0.84 of the
    // way to the tip. Another collider added to the arrow would have to be counted there too.
    shaftBox->setDensity(kArrowShaftDensity);
    GameObject* head = GameObject::create("head", &root->transform());
    // The point itself lies at 2.5, a little ahead of the tip circle, which is centred at 2.3 and
    // reaches 2.46.
    head->transform().setLocalPosition({kArrowTipDistance, 0, 0});
    arrow->arrowHead = head;
    GameObject* flame =
        spriteChild("fire", *root, Resources::loadSprite(kArrowFirePath), {}, Arrow::kOrderFlying + 1);
    flame->setActive(false);
    arrow->fireEff = flame;
    for (size_t i = 0; i < kTrailBow.size(); ++i) {
        GameObject* t = GameObject::create("trail_" + std::to_string(i), &root->transform());
        auto* line = t->addComponent<LineRenderer>();
        // World coordinates let the trail's points stay where the arrow has been instead of
        // turning with it. Point 0 is the wide, solid end; at the last point width and alpha reach
        // zero.
        line->setUseWorldSpace(true);
        line->setPositionCount(Arrow::kTrailPoints);
        line->setStartWidth(0.06f);
        line->setEndWidth(0.0f);
        Color c = arrowTrailColor(kTrailBow[i]);
        line->setStartColor(Color(c.r, c.g, c.b, 0.85f));
        line->setEndColor(Color(c.r, c.g, c.b, 0.f));
        line->setSortingOrder(Arrow::kOrderFlying - 1);
        t->setActive(false);
        arrow->trailEff[i] = t;
    }
    return root;
}

// A copy of a stair picture resized and re-pivoted: the part's position is its walkable top edge.
SpritePtr stairSprite(Vec2 size, Vec2 pivot) {
    // Works on a copy, so the block and the step can take different sizes from one picture while
    // the loaded sprite stays as it was. The loaded pointer is dereferenced at once, so
    // platform_block must already be registered.
    auto s = std::make_shared<Sprite>(*Resources::loadSprite(duelSpritePath("platform_block")));
    s->size = size;
    s->pivot = pivot;
    return s;
}

GameObject* buildPlatform(Transform* parent) {
    constexpr float kStepW = 0.5f, kStepH = 0.4f;
    // The block is the landing the hero walks along and the floor a fallen fighter lands on: a body
    // thrown off its step falls past the platform below to the one under that (the same way round),
    // or in the first round onto the bottom platform (the other way round), and drifts up to about
    // 6 units sideways on the way. Both ends reach well past the widest view (half-width 3.15).
    constexpr float kBlockLeft = -8.f, kBlockRight = 8.f;
    // Both sprites are made on the first call and shared by later platforms. The pivot is x = 8 /
    // 16 = 0.5 and y = 1, which puts the block's top edge at the platform's origin. Because it is
    // derived from the two bounds, it stays right if they become uneven.
    static const SpritePtr block =
        stairSprite({kBlockRight - kBlockLeft, kStepH}, {-kBlockLeft / (kBlockRight - kBlockLeft), 1.f});
    static const SpritePtr step = stairSprite({kStepW, kStepH}, {0.5f, 1.f});

    GameObject* root = GameObject::create("Platform", parent);
    auto* platform = root->addComponent<Platform>();
    GameObject* b = spriteChild("block", *root, block, {}, 0);
    b->addComponent<BoxCollider2D>(Vec2{kBlockRight - kBlockLeft, kStepH},
                                   Vec2{(kBlockLeft + kBlockRight) * 0.5f, -kStepH * 0.5f});
    platform->sprs.push_back(b->getComponent<SpriteRenderer>());
    // Steps climb to the left, 0.5 across and 0.4 up at a time: step 1 stands at x 0 with its top
    // at 0.4, step 3 at x -1 with its top at 1.2 and its underside at 0.8, the height of step 2's
    // top. The block went into sprs first, so sprs[i] is step i.
    for (int i = 1; i <= Platform::kMaxSteps; ++i) {
        GameObject* s =
            spriteChild("step_" + std::to_string(i), *root, step,
                        {-0.5f * static_cast<float>(i - 1), kStepH * static_cast<float>(i), 0}, 0);
        s->addComponent<BoxCollider2D>(Vec2{kStepW, kStepH}, Vec2{0, -kStepH * 0.5f});
        platform->sprs.push_back(s->getComponent<SpriteRenderer>());
    }
    return root;
}

GameObject* buildHitEffect(Transform* parent) {
    GameObject* root = GameObject::create("EffHit", parent);
    GameObject* pic = spriteChild("pic", *root, Resources::loadSprite(duelSpritePath("eff_hit")), {}, 56);
    pic->transform().setLocalScale({kFigureToWorld, kFigureToWorld, 1});
    root->addComponent<Animator>()->addClip(gameplayClip("effHit"));
    // Longer than the 0.4 s clip, so the burst has faded out before its time is up.
    root->addComponent<ObjTimeLife>()->timeLife = 0.5f;
    return root;
}

GameObject* buildHeadshotEffect(Transform* parent) {
    GameObject* root = GameObject::create("EffHeadshot", parent);
    spriteChild("pic", *root, Resources::loadSprite(duelSpritePath("eff_headshot")), {}, 57);
    root->addComponent<Animator>()->addClip(gameplayClip("effHeadshot"));
    root->addComponent<AnimEvent>();
    return root;
}

GameObject* buildNumber(Transform* parent) {
    GameObject* root = GameObject::create("EffNum", parent);
    // numAnim animates this child, so the digits hanging under it move and scale as one.
    GameObject* num = GameObject::create("num", &root->transform());
    auto* n = root->addComponent<NumberSpr>();
    for (int d = 0; d < 10; ++d)
        n->numSprs[static_cast<size_t>(d)] =
            Resources::loadSprite(duelSpritePath("digit_" + std::to_string(d)));
    for (size_t i = 0; i < n->sprs.size(); ++i)
        n->sprs[i] = spriteChild("digit_" + std::to_string(i), *num, n->numSprs[0], {}, 60)
                         ->getComponent<SpriteRenderer>();
    auto* anim = root->addComponent<Animator>();
    anim->addClip(gameplayClip("numAnim"));
    n->animator = anim;
    n->colorDefault = Color::white();
    // Until its first number it shows nothing.
    num->transform().setLocalScale({0, 0, 1});
    return root;
}

GameObject* buildCoin(Transform* parent) {
    GameObject* root = GameObject::create("Coin", parent);
    spriteChild("pic", *root, Resources::loadSprite(duelSpritePath("coin")), {}, 58);
    root->addComponent<Animator>()->addClip(gameplayClip("coinBurst"));
    root->addComponent<AnimEvent>();
    return root;
}

}  // namespace

// A new clip needs a branch in makeClip, a row here and a larger array count; without the row, its
// name is logged and gives null even if makeClip knows it. The table is built on the first call,
// and callers share the clip objects, so a change made through one pointer reaches the clip's
// other users.
AnimationClipPtr gameplayClip(std::string_view name) {
    static const std::array<std::pair<std::string_view, AnimationClipPtr>, 7> clips{{
        {"arrowIdle", makeClip("arrowIdle")},
        {"arrowFade", makeClip("arrowFade")},
        {"numAnim", makeClip("numAnim")},
        {"cameraVir", makeClip("cameraVir")},
        {"effHit", makeClip("effHit")},
        {"effHeadshot", makeClip("effHeadshot")},
        {"coinBurst", makeClip("coinBurst")},
    }};
    for (const auto& [n, clip] : clips)
        if (n == name) return clip;
    QC_LOG_ERROR("No gameplay clip '{}'", name);
    return nullptr;
}

void registerGameplayTemplates() {
    // The loop includes the shaft's own layer, so two shafts ignore each other too.
    for (int layer = 0; layer < Physics2D::kLayerCount; ++layer)
        Physics2D::ignoreLayerCollision(kLayerArrowShaft, layer);
    Resources::registerTemplate(std::string(kArrowTemplate), buildArrow);
    Resources::registerTemplate(std::string(kPlatformTemplate), buildPlatform);
    Resources::registerTemplate(std::string(kHitEffectTemplate), buildHitEffect);
    Resources::registerTemplate(std::string(kHeadshotEffectTemplate), buildHeadshotEffect);
    Resources::registerTemplate(std::string(kNumberTemplate), buildNumber);
    Resources::registerTemplate(std::string(kCoinTemplate), buildCoin);
}

}  // namespace content
