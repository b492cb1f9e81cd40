/*
 * Decides by comparing the stored reference with the waking component; a duplicate passes itself,
 * not its object, to destroy.
 */
#include "game/services/Helper.h"

#include "engine/core/GameObject.h"

void Helper::awake() {
    if (instance_ && instance_.get() != this) {
        eng::GameObject::destroy(this);
        return;
    }
    instance_ = this;
    eng::GameObject::dontDestroyOnLoad(&gameObject());
}
