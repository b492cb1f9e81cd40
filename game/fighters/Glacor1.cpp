/*
 * The base idle runs first, then setFireArrowEnemy, at every idle.
 */
#include "game/fighters/Glacor1.h"

void Glacor1::idle() {
    Enemy::idle();
    setFireArrowEnemy();
}
