#include "game/fighters/ObjTimeLife.h"

#include "engine/core/GameObject.h"
#include "game/fighters/ObjectPooling.h"

void ObjTimeLife::onEnable() {
    // Deactivating the effect earlier drops the call: it is given back once, by whoever ends it.
    delayFunction(timeLife, [this] {
        if (ObjectPooling* pool = ObjectPooling::ins.get()) pool->addEffHealt(&gameObject());
        gameObject().setActive(false);
    });
}
