/*
 * Swaps the base idle for the triple-shot rest kept in Enemy.
 */
#include "game/fighters/Gumbor.h"

void Gumbor::idle() {
    idleTripleShot();
}
