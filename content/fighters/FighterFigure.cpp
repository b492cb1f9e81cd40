#include "content/fighters/FighterFigure.h"

#include <string>

#include "content/art/DuelSprites.h"
#include "content/fighters/FighterClips.h"
#include "content/fighters/FigureGeometry.h"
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
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/fighters/AnimEvent.h"
#include "game/fighters/BoxTrigger.h"
#include "game/fighters/ObjBase.h"
#include "game/fighters/Person.h"

namespace content {

using namespace eng;
using figure::FigurePart;

namespace {

// Masses in kilograms for a figure one world unit tall. The body is heavy enough that the death
// shove tips it over rather than flinging it; the arm's mass is the fighter code's (20 alive).
constexpr float kBodyMass = 2.0f;
constexpr float kLegMass = 0.4f;
constexpr float kBowMass = 0.6f;
constexpr float kBodyAngularDrag = 2.5f;
constexpr float kLimbAngularDrag = 1.0f;
constexpr float kRestAim = 100.f;  // the bow arm's rest angle: level, a little raised

const FigurePart& part(std::string_view name) {
    const FigurePart* p = figure::findPart(name);
    return *p;  // the names below are the table's own
}

GameObject* child(std::string name, GameObject& parent, Vec3 local, int layer) {
    GameObject* go = GameObject::create(std::move(name), &parent.transform());
    go->transform().setLocalPosition(local);
    go->setLayer(layer);
    return go;
}

SpriteRenderer* addSprite(GameObject& go, std::string_view path, int order) {
    auto* r = go.addComponent<SpriteRenderer>(Resources::loadSprite(path));
    r->setSortingOrder(order);
    return r;
}

GameObject* partObject(std::string_view name, GameObject& parent, std::string_view look) {
    const FigurePart& p = part(name);
    GameObject* go = child(std::string(name), parent, Vec3{p.x, p.y, 0}, figure::kLayerPart);
    addSprite(*go, fighterSpritePath(look, name), p.sortingOrder);
    return go;
}

Rigidbody2D* addBody(GameObject& go, float mass, float angularDrag) {
    auto* rb = go.addComponent<Rigidbody2D>(RigidbodyType2D::Static);  // frozen until the ragdoll lets go
    rb->setMass(mass);
    rb->setAngularDrag(angularDrag);
    return rb;
}

HingeJoint2D* addHinge(GameObject& go, Rigidbody2D& to, float lower, float upper) {
    auto* h = go.addComponent<HingeJoint2D>();
    h->setConnectedBody(&to);
    h->setAnchor(Vec2{0, 0});  // every limb turns about its own pivot
    h->setUseLimits(true);
    h->setLimits(lower, upper);
    h->setEnabled(false);
    return h;
}

constexpr size_t kZoneChildren = 16;
constexpr size_t kBowChildren = 8;

template <class Shape, class... Args>
void addZone(std::string name, GameObject& onPart, BodyParts zone, Person& person, Args... shape) {
    GameObject* go = child(std::move(name), onPart, Vec3{}, figure::kLayerZone);
    // Arrows and hit effects pin into the zone during play: room for a pool's worth from the start.
    go->transform().reserveChildren(kZoneChildren);
    auto* trigger = go->addComponent<BoxTrigger>();
    trigger->bodyParts = zone;
    trigger->person = &person;
    go->addComponent<Shape>(shape...)->setIsTrigger(true);
}

GameObject* effect(std::string name, GameObject& parent, std::string_view sprite, Vec3 local, int order) {
    GameObject* go = child(std::move(name), parent, local, 0);
    addSprite(*go, duelSpritePath(sprite), order);
    go->setActive(false);
    return go;
}

}  // namespace

std::string fighterSpritePath(std::string_view look, std::string_view partName) {
    std::string path = "Fighters/";
    path += look;
    path += '/';
    path += partName;
    return path;
}

void setUpFighterLayers() {
    using figure::kLayerArrow, figure::kLayerPart, figure::kLayerShield, figure::kLayerZone;
    // Ragdoll parts land on platforms (the default layer) and touch nothing else.
    for (int other : {kLayerPart, kLayerZone, kLayerShield, kLayerArrow})
        Physics2D::ignoreLayerCollision(kLayerPart, other);
    // Zones and shields are met only by arrows.
    for (int other : {0, kLayerZone, kLayerShield}) {
        Physics2D::ignoreLayerCollision(kLayerZone, other);
        Physics2D::ignoreLayerCollision(kLayerShield, other);
    }
    Physics2D::ignoreLayerCollision(kLayerArrow, kLayerArrow);
}

FigureParts buildFighterFigure(GameObject& root, Person& person, std::string_view look) {
    FigureParts parts;

    // Body: the hips, with the torso drawn upwards from them.
    const FigurePart& bodyRow = part("body");
    GameObject* body = child("body", root, Vec3{bodyRow.x, bodyRow.y, 0}, figure::kLayerPart);
    addSprite(*body, fighterSpritePath(look, "body"), bodyRow.sortingOrder);
    Rigidbody2D* bodyRb = addBody(*body, kBodyMass, kBodyAngularDrag);
    body->addComponent<BoxCollider2D>(Vec2{1.5f, 1.9f}, Vec2{0, 0.85f});
    auto* animator = body->addComponent<Animator>();
    for (const auto& clip : fighterBodyClips()) animator->addClip(clip);
    body->addComponent<AnimEvent>();
    parts.body = body;

    GameObject* head = partObject("head", *body, look);
    head->addComponent<CircleCollider2D>(1.1f, Vec2{0, 1.05f});  // rides on the body's rigid body
    parts.head = head;

    GameObject* legs[2] = {partObject("leg_back", *body, look), partObject("leg_front", *body, look)};
    std::vector<Ref<Rigidbody2D>> limbBodies;
    for (GameObject* leg : legs) {
        Rigidbody2D* rb = addBody(*leg, kLegMass, kLimbAngularDrag);
        leg->addComponent<BoxCollider2D>(Vec2{0.5f, 2.9f}, Vec2{0, -1.5f});
        person.hinges.push_back(addHinge(*leg, *bodyRb, -60, 60));
        limbBodies.push_back(rb);
    }
    parts.legBack = legs[0];
    parts.legFront = legs[1];

    // The right arm: static and posed while the fighter rests, loose while the hero aims and at death.
    GameObject* armUpper = partObject("arm_upper", *body, look);
    Rigidbody2D* rid1 = addBody(*armUpper, Person::kRigMassAlive, kLimbAngularDrag);
    armUpper->addComponent<BoxCollider2D>(Vec2{0.4f, 1.2f}, Vec2{0, -0.55f});
    HingeJoint2D* shoulder = addHinge(*armUpper, *bodyRb, -170, 170);
    GameObject* armLower = partObject("arm_lower", *armUpper, look);
    Rigidbody2D* rid2 = addBody(*armLower, Person::kRigMassAlive, kLimbAngularDrag);
    armLower->addComponent<BoxCollider2D>(Vec2{0.35f, 1.2f}, Vec2{0, -0.55f});
    HingeJoint2D* elbow = addHinge(*armLower, *rid1, -10, 150);
    person.hinges.push_back(shoulder);
    person.hinges.push_back(elbow);
    person.rid1 = rid1;
    person.rid2 = rid2;
    parts.armUpper = armUpper;
    parts.armLower = armLower;

    // The bow arm turns about the shoulder; its local -y is the aim (world rotation 90 is level).
    GameObject* pivot =
        child("handLeft_rotate", *body, Vec3{figure::kShoulderX, figure::kShoulderY, 0}, figure::kLayerPart);
    pivot->transform().setLocalEulerAngles(Vec3{0, 0, kRestAim});
    person.handLeft_rotate = pivot->addComponent<ObjBase>();
    parts.armBow = partObject("arm_bow", *pivot, look);

    GameObject* leftHand = child("leftHand", *pivot, Vec3{0, -figure::kBowArmLength, 0}, figure::kLayerPart);
    person.leftHand = leftHand->addComponent<ObjBase>();
    GameObject* hand = partObject("hand", *leftHand, look);
    (void)hand;

    GameObject* bow = child("archery", *pivot, Vec3{0, -figure::kBowArmLength, 0}, figure::kLayerPart);
    bow->transform().setLocalEulerAngles(Vec3{0, 0, -84.8f});
    bow->transform().reserveChildren(kBowChildren);  // its parts and up to three nocked arrows
    bow->addComponent<ObjBase>();
    person.archerySpr = addSprite(*bow, "Archery/Spr/archery_0", 20);
    Rigidbody2D* bowRb = addBody(*bow, kBowMass, kLimbAngularDrag);
    bow->addComponent<BoxCollider2D>(Vec2{0.5f, 2.7f});
    person.arrowParrent = bow;
    parts.bow = bow;

    GameObject* string = child("string", *bow, Vec3{}, figure::kLayerPart);
    auto* line = string->addComponent<LineRenderer>();
    line->setUseWorldSpace(false);
    line->setPositionCount(3);
    line->setWidth(0.012f);
    line->setColor(Color::hex(0xf4efe1));
    line->setSortingOrder(21);
    person.lineArchery = line;
    for (int i = 0; i < 3; ++i) line->setPosition(i, person.points_idle[static_cast<size_t>(i)]);

    GameObject* nock = child("pointArchery", *bow, Vec3{-0.36f, 0, 0}, figure::kLayerPart);
    GameObject* drawHand = child("pointHandLeft", *nock, Vec3{}, figure::kLayerPart);
    partObject("hand_draw", *drawHand, look);
    person.pointArchery = nock;
    person.pointHandLeft = drawHand;

    // The ragdoll in the order it comes apart: body, legs, arm, and the bow thrown free.
    person.rigids.push_back(bodyRb);
    for (auto& rb : limbBodies) person.rigids.push_back(rb);
    person.rigids.push_back(rid1);
    person.rigids.push_back(rid2);
    person.rigids.push_back(bowRb);
    person.body_animator = animator;
    person.rigBody = bodyRb;

    // Hit zones: the head, the torso, the legs (the feet), and the bow arm for anything else.
    addZone<CircleCollider2D>("zone_head", *head, BodyParts::Head, person, 1.15f, Vec2{0, 1.05f});
    addZone<BoxCollider2D>("zone_body", *body, BodyParts::Body, person, Vec2{1.6f, 1.9f}, Vec2{0, 0.85f});
    addZone<BoxCollider2D>("zone_foot", *legs[0], BodyParts::Foot, person, Vec2{0.7f, 3.0f}, Vec2{0, -1.5f});
    addZone<BoxCollider2D>("zone_foot", *legs[1], BodyParts::Foot, person, Vec2{0.7f, 3.0f}, Vec2{0, -1.5f});
    addZone<BoxCollider2D>("zone_other", *parts.armBow.get(), BodyParts::other, person, Vec2{0.5f, 2.2f},
                           Vec2{0, -1.1f});

    // The small health bar above the head: frame over back over fill, the fill scaled along x.
    GameObject* bar = child("hp", root, Vec3{-2.f, figure::kHealthBarY, 0}, 0);
    addSprite(*bar, duelSpritePath("hp_bar_frame"), 42);
    bar->addComponent<ObjBase>();  // a new life puts the frame back at this scale
    auto* barAnim = bar->addComponent<Animator>();
    for (const auto& clip : healthBarClips()) barAnim->addClip(clip);
    GameObject* back = child("back", *bar, Vec3{}, 0);
    addSprite(*back, duelSpritePath("hp_bar_back"), 40);
    GameObject* fill = child("imgHPfill", *back, Vec3{}, 0);
    addSprite(*fill, duelSpritePath("hp_bar_fill"), 41);
    person.imgHPfade = barAnim;
    person.imgHPfill = fill;

    person.eff_light = effect("eff_light", root, "eff_light", Vec3{0, 3.5f, 0}, 60);
    person.eff_hp = effect("eff_hp", root, "eff_heal", Vec3{0, 3.5f, 0}, 60);
    person.fireEffectBody = effect("fireEffectBody", *body, "eff_fire", Vec3{0, 0.2f, 0}, 30);

    auto* audio = root.addComponent<AudioSource>();
    audio->setPlayOnAwake(false);
    person.audioSource = audio;
    person.hit_1 = Resources::loadAudioClip(soundPath("hit"));
    person.hit_2 = Resources::loadAudioClip(soundPath("plank"));
    person.audio_die = Resources::loadAudioClip(soundPath("lose"));
    return parts;
}

}  // namespace content
