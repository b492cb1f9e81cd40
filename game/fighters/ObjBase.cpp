/*
 * Stores a part's parent and local pose once, on waking or at a reset that comes sooner, and
 * writes them back on demand; recorded_ keeps a later wake from replacing the stored pose.
 */
#include "game/fighters/ObjBase.h"

#include "engine/core/GameObject.h"

void ObjBase::awake() {
    if (!recorded_) record();
}

void ObjBase::record() {
    eng::Transform& t = transform();
    localPosition_ = t.localPosition();
    localEuler_ = t.localEulerAngles();
    localScale_ = t.localScale();
    parent_ = t.parent();
    recorded_ = true;
}

void ObjBase::onReset() {
    if (!recorded_) record();
    eng::Transform& t = transform();
    if (t.parent() != parent_.get()) t.setParent(parent_.get(), false);
    t.setLocalPosition(localPosition_);
    t.setLocalScale(localScale_);
    t.setLocalEulerAngles(localEuler_);
}
