#include "content/fighters/FighterTemplates.h"

#include <string>
#include <vector>

#include "content/art/DuelSprites.h"
#include "content/fighters/FighterFigure.h"
#include "content/fighters/FigureGeometry.h"
#include "content/sound/Sounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/data/EnemyRoster.h"
#include "game/fighters/AnimEvent.h"
#include "game/fighters/Arrow.h"
#include "game/fighters/Dravok.h"
#include "game/fighters/Enemy.h"
#include "game/fighters/EnemyWardrobe.h"
#include "game/fighters/Glacor1.h"
#include "game/fighters/Gumbor.h"
#include "game/fighters/Hero.h"
#include "game/fighters/Ironpike.h"
#include "game/fighters/Mantor.h"
#include "game/fighters/SetSpriteHero.h"

namespace content {

using namespace eng;

namespace {

// The order is a contract: index 0 is talvek and 1 is morrik in the sprite pairs and in the hair
// and armour lists alike. Swapping the entries would put one hero's art in the other's lists.
constexpr std::string_view kHeroLooks[2] = {"hero_talvek", "hero_morrik"};
// The parts whose picture follows the equipped hero.
constexpr std::string_view kDressedParts[] = {"body",      "head",    "leg_back", "leg_front", "arm_upper",
                                              "arm_lower", "arm_bow", "hand",     "hand_draw"};

// The shipped roster, read once when the templates are registered.
EnemyRoster& roster() {
    static EnemyRoster r;
    return r;
}
std::string& firstEnemyName() {
    // Stays empty until a roster with at least one entry has been read; instantiateEnemy takes an
    // empty name to mean there is nothing to stand in.
    static std::string name;
    return name;
}

// The tag tells the hero's shield from an enemy's. The offset is in root space, so an enemy's
// negative x scale mirrors it to the side that enemy faces. Sorting order 45 draws it over the
// figure parts, which go up to 24. It starts inactive.
GameObject* shield(GameObject& root, std::string_view tag) {
    GameObject* go = GameObject::create("protect", &root.transform());
    go->transform().setLocalPosition(Vec3{1.6f, 3.8f, 0});
    go->setTag(std::string(tag));
    go->setLayer(figure::kLayerShield);
    go->addComponent<SpriteRenderer>(Resources::loadSprite(duelSpritePath("shield")))->setSortingOrder(45);
    go->addComponent<CircleCollider2D>(4.0f)->setIsTrigger(true);
    go->setActive(false);
    return go;
}

// Sorting order 60 puts an effect in front of both the figure and the shield at 45. It starts
// hidden.
GameObject* effectObject(std::string name, GameObject& root, std::string_view sprite, Vec3 local) {
    GameObject* go = GameObject::create(std::move(name), &root.transform());
    go->transform().setLocalPosition(local);
    go->addComponent<SpriteRenderer>(Resources::loadSprite(duelSpritePath(sprite)))->setSortingOrder(60);
    go->setActive(false);
    return go;
}

// One hair and one armour object per level for each hero; the hero shows the equipped pair.
void dressLevels(Hero& hero, const FigureParts& parts) {
    const figure::FigurePart& hair = figure::kHair;
    const figure::FigurePart& armour = figure::kArmour;
    // Two heroes, ten levels and two kinds make 40 objects, all created up front and inactive.
    // Hair hangs under the head and armour under the body, so each follows its part when the
    // figure moves.
    for (int h = 0; h < 2; ++h) {
        auto& hairList = h == 0 ? hero.toc_talvek : hero.toc_morrik;
        auto& armourList = h == 0 ? hero.armour_talvek : hero.armour_morrik;
        for (int level = 0; level < figure::kHeroLevels; ++level) {
            // Level 3 gives "_3", so talvek's object is "hero_talvek_hair_3" and its sprite is
            // part "hair_3" of look "hero_talvek".
            const std::string suffix = "_" + std::to_string(level);
            GameObject* hairGo =
                GameObject::create(std::string(kHeroLooks[h]) + "_hair" + suffix, &parts.head->transform());
            hairGo->transform().setLocalPosition(Vec3{hair.x, hair.y, 0});
            hairGo
                ->addComponent<SpriteRenderer>(
                    Resources::loadSprite(fighterSpritePath(kHeroLooks[h], "hair" + suffix)))
                ->setSortingOrder(hair.sortingOrder);
            hairGo->setActive(false);
            // Pushed in level order, so an index into the list is the level itself; the armour
            // list keeps the same rule.
            hairList.push_back(hairGo);

            GameObject* armourGo =
                GameObject::create(std::string(kHeroLooks[h]) + "_armour" + suffix, &parts.body->transform());
            armourGo->transform().setLocalPosition(Vec3{armour.x, armour.y, 0});
            armourGo
                ->addComponent<SpriteRenderer>(
                    Resources::loadSprite(fighterSpritePath(kHeroLooks[h], "armour" + suffix)))
                ->setSortingOrder(armour.sortingOrder);
            armourGo->setActive(false);
            armourList.push_back(armourGo);
        }
    }
}

// Depth first over the live objects, testing the starting transform before its children, so a
// search for "body" from the body finds it at once. The first match wins when names repeat.
Transform* findPart(Transform& from, std::string_view name) {
    if (from.gameObject().name() == name) return &from;
    for (Transform* c : from.children())
        if (Transform* t = findPart(*c, name)) return t;
    return nullptr;
}

std::string enemyLook(std::string_view name) {
    return "enemy_" + std::string(name);
}

// A roster size of 1.5 gives 0.14 * 1.5 = 0.21; zero or a negative size counts as 1. The result is
// unsigned: buildEnemy adds the facing by negating x.
float enemyScale(const EnemyStats& stats) {
    return figure::kFigureScale * (stats.look.size > 0 ? stats.look.size : 1.f);
}

// What buildEnemy gives this kind on the shared rig, for turning an idle enemy into it in place.
EnemyDress enemyDress(const EnemyStats& stats) {
    EnemyDress dress;
    dress.stats = stats;
    dress.scale = enemyScale(stats);
    const std::string look = enemyLook(stats.name);
    // Holds sprite paths rather than loaded sprites. They come from the same look and scale
    // helpers that buildEnemy uses, so an enemy changed in place matches one built from new.
    for (std::string_view part : kDressedParts)
        dress.parts.push_back({std::string(part), fighterSpritePath(look, part)});
    return dress;
}

// The variant must match exactly, including case. The class chosen here also decides who gets a
// shield, since buildEnemy tests the resulting object's type.
Enemy* addEnemyClass(GameObject& root, const EnemyStats& stats) {
    const std::string& v = stats.variant;
    if (v == "Enemy") return root.addComponent<Enemy>();
    if (v == "Glacor1") return root.addComponent<Glacor1>();
    if (v == "Gumbor") return root.addComponent<Gumbor>();
    if (v == "Mantor") return root.addComponent<Mantor>();
    if (v == "Dravok") return root.addComponent<Dravok>();
    if (v == "Ironpike") return root.addComponent<Ironpike>();
    QC_LOG_ERROR("enemy '{}' names an unknown fighter class '{}'; it plays as a plain enemy", stats.name, v);
    return root.addComponent<Enemy>();
}

}  // namespace

GameObject* buildHero(Transform* parent) {
    setUpFighterLayers();
    GameObject* root = GameObject::create(std::string(kHeroTemplate), parent);
    root->transform().setLocalScale(Vec3{figure::kFigureScale, figure::kFigureScale, 1});
    auto* hero = root->addComponent<Hero>();
    const FigureParts parts = buildFighterFigure(*root, *hero, kHeroLooks[0]);

    for (std::string_view name : kDressedParts) {
        // The search starts at the body because the other dressed parts hang below it. A part that
        // is not found is skipped and simply doesn't change with the hero.
        Transform* t = findPart(parts.body->transform(), name);
        if (!t) continue;
        auto* dress = t->gameObject().addComponent<SetSpriteHero>();
        for (int h = 0; h < 2; ++h)
            dress->sprs[static_cast<size_t>(h)] =
                Resources::loadSprite(fighterSpritePath(kHeroLooks[h], name));
        dress->spriteRenderer = t->gameObject().getComponent<SpriteRenderer>();
        hero->setSpriteHeroes.push_back(dress);
    }
    dressLevels(*hero, parts);

    hero->t_head = parts.head;
    hero->t_body = parts.body;
    hero->t_foot = parts.legFront;
    hero->protect = shield(*root, kTagProtect);
    hero->hinge1 = parts.armUpper->getComponent<HingeJoint2D>();
    hero->hinge2 = parts.armLower->getComponent<HingeJoint2D>();
    hero->audio_start = Resources::loadAudioClip(soundPath("win"));
    hero->effectUpgradeArchery = effectObject("effectUpgradeArchery", *root, "eff_light", Vec3{0, 3.5f, 0});
    hero->effectContinue = effectObject("effectContinue", *root, "eff_heal", Vec3{0, 3.5f, 0});
    // The animator sits on the body while the Hero component sits on the root, so the event
    // receiver has to be pointed at the hero here.
    if (auto* events = parts.body->getComponent<AnimEvent>()) events->hero = hero;
    return root;
}

GameObject* buildEnemy(const EnemyStats& stats, Transform* parent) {
    setUpFighterLayers();
    GameObject* root = GameObject::create(stats.name, parent);
    const float scale = enemyScale(stats);
    root->transform().setLocalScale(Vec3{-scale, scale, 1});  // enemies face the hero, down the stairs
    Enemy* enemy = addEnemyClass(*root, stats);
    EnemyWardrobe::applyStats(*enemy, stats);
    buildFighterFigure(*root, *enemy, enemyLook(stats.name));
    // Only these two classes get a shield. They are recognised by type after creation, so a
    // variant that fell back to plain Enemy has none.
    if (auto* d = dynamic_cast<Dravok*>(enemy)) d->protect = shield(*root, kTagEnemyProtect);
    if (auto* i = dynamic_cast<Ironpike*>(enemy)) i->protect = shield(*root, kTagEnemyProtect);
    return root;
}

int registerFighterTemplates() {
    // Registered before the roster is read, so the hero can still be built when that read fails
    // and the function returns 0.
    Resources::registerTemplate(std::string(kHeroTemplate),
                                [](Transform* parent) { return buildHero(parent); });
    EnemyRoster& r = roster();
    if (!r.loadFromResources()) {
        QC_LOG_ERROR("the enemy roster could not be read; no enemy templates are registered");
        return 0;
    }
    firstEnemyName() = r.enemies.empty() ? std::string() : r.enemies.front().name;
    // Emptied before the loop so that registering again starts from the current roster instead of
    // adding to the earlier dresses.
    EnemyWardrobe::clear();
    for (const EnemyStats& stats : r.enemies) {
        // The builder captures its stats by value. Each template keeps its own copy and doesn't
        // depend on the roster's vector, which another load could change.
        Resources::registerTemplate(std::string(kEnemyTemplatePrefix) + stats.name,
                                    [stats](Transform* parent) { return buildEnemy(stats, parent); });
        EnemyWardrobe::add(enemyDress(stats));
    }
    return static_cast<int>(r.enemies.size());
}

GameObject* instantiateEnemy(std::string_view name, Transform* parent) {
    const std::string path = std::string(kEnemyTemplatePrefix) + std::string(name);
    if (Resources::hasTemplate(path)) return Resources::instantiate(path, parent);
    const std::string& first = firstEnemyName();
    if (first.empty()) {
        QC_LOG_ERROR("no enemy template '{}' and no roster to stand in for it", name);
        return nullptr;
    }
    QC_LOG_WARN("no enemy template '{}'; '{}' stands in", name, first);
    GameObject* go = Resources::instantiate(std::string(kEnemyTemplatePrefix) + first, parent);
    // Named as asked, so the pool stores and finds it under the mission's name.
    if (go) go->setName(std::string(name));
    return go;
}

}  // namespace content
