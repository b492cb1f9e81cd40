/*
 * Scales the step by frame time, keeping the turn rate steady.
 */
#include "game/fighters/MyRotate.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void MyRotate::update() {
    eng::Transform& t = transform();
    t.setLocalRotationZ(t.localRotationZ() + Speed * eng::Time::deltaTime());
}
