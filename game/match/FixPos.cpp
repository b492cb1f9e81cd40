/*
 * Writes the local position only when something has moved it off zero.
 */
#include "game/match/FixPos.h"

#include "engine/core/Transform.h"

void FixPos::lateUpdate() {
    if (transform().localPosition() != eng::Vec3{}) transform().setLocalPosition({});
}
