#include "game/framework/GiftSuccessSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/framework/SoundManager.h"

void GiftSuccessSound::onEnable() {
    if (!audioSource) audioSource = getComponent<eng::AudioSource>();
    // A source on the same object may be enabled after this component; it then plays on the next frame.
    pending_ = !tryPlay();
}

void GiftSuccessSound::update() {
    if (pending_) pending_ = !tryPlay();
}

bool GiftSuccessSound::tryPlay() {
    eng::AudioSource* source = audioSource.get();
    if (!source) return true;  // nothing to play
    if (!source->isActiveAndEnabled()) return false;
    source->setVolume(SoundManager::CurrentVolumeSound());
    source->play();
    return true;
}

void GiftSuccessSound::onDisable() {
    pending_ = false;
}
