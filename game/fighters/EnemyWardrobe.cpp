/*
 * Keeps one list of dresses, unique by kind name, and puts a chosen one on an enemy that already
 * exists. Registration fills the list through add, find and variant look kinds up in it, and dress
 * writes statistics, name, size and pictures onto the rig.
 */
#include "game/fighters/EnemyWardrobe.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "game/fighters/Enemy.h"

using namespace eng;

namespace {

// Built on the first call, so a dress can be registered at any point of start-up.
std::vector<EnemyDress>& dresses() {
    static std::vector<EnemyDress> all;
    return all;
}

// Walks the whole tree below t; the first part whose object name matches wins, and objects the
// dress doesn't mention keep their present picture.
void dressParts(Transform& t, const EnemyDress& dress) {
    const std::string& name = t.gameObject().name();
    for (const EnemyDress::Part& p : dress.parts) {
        if (p.object != name) continue;
        if (auto* r = t.gameObject().getComponent<SpriteRenderer>())
            r->setSprite(Resources::loadSprite(p.sprite));
        break;
    }
    for (Transform* c : t.children()) dressParts(*c, dress);
}

}  // namespace

// A dress of the same name is replaced in place. A new one may move the list's storage, so
// pointers from find shouldn't be held across an add or clear.
void EnemyWardrobe::add(EnemyDress dress) {
    for (EnemyDress& d : dresses())
        if (d.stats.name == dress.stats.name) {
            d = std::move(dress);
            return;
        }
    dresses().push_back(std::move(dress));
}

void EnemyWardrobe::clear() {
    dresses().clear();
}

const EnemyDress* EnemyWardrobe::find(std::string_view name) {
    for (const EnemyDress& d : dresses())
        if (d.stats.name == name) return &d;
    return nullptr;
}

bool EnemyWardrobe::empty() {
    return dresses().empty();
}

std::string_view EnemyWardrobe::variant(std::string_view name) {
    const EnemyDress* d = find(name);
    return d ? std::string_view(d->stats.variant) : std::string_view();
}

void EnemyWardrobe::applyStats(Enemy& enemy, const EnemyStats& s) {
    enemy._name = s.name;
    enemy.HP_before = s.HP_before;
    enemy.dame = s.dame;
    enemy.defense = s.defense;
    enemy.idArchery = s.idArchery;
    enemy.rateHit = s.rateHit;
    enemy.betweenTurnAtackMin = s.betweenTurnAtackMin;
    enemy.betweenTurnAtackMax = s.betweenTurnAtackMax;
    enemy.addFireArrowSkill = s.addFireArrowSkill;
}

void EnemyWardrobe::dress(Enemy& enemy, const EnemyDress& dress) {
    const EnemyStats& s = dress.stats;
    applyStats(enemy, s);
    GameObject& go = enemy.gameObject();
    if (go.name() != s.name) go.setName(s.name);
    Transform& root = enemy.transform();
    Vec3 scale = root.localScale();
    // Only the size changes, the facing stays: a dress scale of 1.2 on a root at x -1 gives -1.2.
    scale.x = std::copysign(dress.scale, scale.x);
    scale.y = dress.scale;
    root.setLocalScale(scale);
    dressParts(root, dress);
}
