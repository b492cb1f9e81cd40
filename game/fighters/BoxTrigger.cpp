/*
 * Turns an arrow's entry into a pin, a damage call and a hit effect, in that order. Colliders
 * without the arrow tag and arrows no longer flying are ignored, and because pinInto() clears
 * isFire, an arrow crossing two overlapping zones does damage through the first one alone.
 */
#include "game/fighters/BoxTrigger.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "game/fighters/Arrow.h"
#include "game/fighters/ObjectPooling.h"
#include "game/fighters/Person.h"

using namespace eng;

void BoxTrigger::onTriggerEnter2D(Collider2D& other) {
    QC_LOG_DEBUG("物体名称：{}", gameObject().name());
    GameObject& go = other.gameObject();
    try {
        if (!go.compareTag(kTagArrow)) return;
        Arrow* arrow = go.getComponent<Arrow>();
        if (!arrow || !arrow->isFire) return;
        arrow->pinInto(transform());
        Person* owner = person.get();
        if (!owner) {
            QC_LOG_WARN("person为空的 ({})", gameObject().name());
            return;
        }
        QC_LOG_DEBUG("============");
        owner->hit(arrow->dame, bodyParts, *arrow);

        ObjectPooling* pool = ObjectPooling::ins.get();
        GameObject* eff = pool ? pool->getEffHealth() : nullptr;
        if (!eff) return;
        eff->transform().setParent(&transform(), true);
        // Parenting with the world pose kept can rewrite the local scale, so it is set to 1
        // afterwards.
        eff->transform().setLocalScale({1, 1, 1});
        Vec2 tip = arrow->tipPosition();
        eff->transform().setPosition({tip.x, tip.y, eff->transform().position().z});
    } catch (const std::exception& e) {
        QC_LOG_ERROR("报错的物体：{} {}", go.name(), e.what());
    }
}
