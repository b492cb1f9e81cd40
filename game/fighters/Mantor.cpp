/*
 * Rests through Enemy's shared triple-shot idle instead of the base one.
 */
#include "game/fighters/Mantor.h"

void Mantor::idle() {
    idleTripleShot();
}
