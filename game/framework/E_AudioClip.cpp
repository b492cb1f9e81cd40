/*
 * Loads both clips in the order the struct's fields expect.
 */
#include "game/framework/E_AudioClip.h"

E_AudioClip E_AudioClip::Load() {
    return {eng::Resources::loadAudioClip(kGameWinPath), eng::Resources::loadAudioClip(kGameLosePath)};
}
