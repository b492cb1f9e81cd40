/*
 * Prepares the saw to be shown and takes it down again. resetLook restores the parts through
 * showLook, switches the animator on and draws a random picture; onDisbleObj switches the animator
 * off before breakUp. playAudio is independent of both.
 */
#include "game/fighters/ShawController.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/framework/SoundManager.h"

using namespace eng;

void ShawController::resetLook() {
    showLook(impack, spr, pcollider);
    if (Animator* a = animator.get()) a->setEnabled(true);
    // With an empty list the renderer keeps the picture it has, since there is nothing to index.
    if (SpriteRenderer* s = spr.get(); s && !sprite_shaws.empty())
        s->setSprite(
            sprite_shaws[static_cast<size_t>(Random::range(0, static_cast<int>(sprite_shaws.size())))]);
}

void ShawController::playAudio() {
    if (AudioSource* a = audioSource.get()) {
        // The setting is read at every play, so a change counts from the next sound; without a
        // SoundManager the volume is 1.
        a->setVolume(SoundManager::ins ? SoundManager::ins->volumeSound : 1.f);
        a->play();
    }
}

void ShawController::onDisbleObj() {
    if (Animator* a = animator.get()) a->setEnabled(false);
    breakUp(impack, spr, pcollider);
}
