/*
 * Plays the music and the click at volumes read from the saved record, or from its own two fields
 * when there is no record. Waking copies the record into the fields, and the setters write both,
 * which keeps the static effect volume in step with the record.
 */
#include "game/framework/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void SoundManager::awake() {
    // Set before the record is checked, so effects find the manager even when it has no record.
    ins = this;
    if (!dataHolder) {
        QC_LOG_WARN("Sound manager on '{}' has no saved settings; volumes start full and are not kept",
                    gameObject().name());
        return;
    }
    volumeSound = dataHolder->soundVolume();
    volumeMusic = dataHolder->musicVolume();
}

void SoundManager::start() {
    eng::AudioSource* music = bg_audioSource.get();
    if (!music) {
        QC_LOG_WARN("Sound manager on '{}' has no music source", gameObject().name());
        return;
    }
    music->setVolume(savedMusicVolume());
    music->play();
}

void SoundManager::play_audioClick() {
    eng::AudioSource* click = audioClick.get();
    if (!click) return;
    click->setVolume(savedSoundVolume());
    click->play();
}

void SoundManager::setVolumeBgMusic(float value) {
    if (eng::AudioSource* music = bg_audioSource.get()) music->setVolume(value);
    if (dataHolder) dataHolder->setMusicVolume(value);
    volumeMusic = value;
}

void SoundManager::setVolumeSound(float value) {
    volumeSound = value;
    if (dataHolder) dataHolder->setSoundVolume(value);
}

void SoundManager::save() {
    if (!dataHolder) {
        QC_LOG_WARN("Sound settings not saved: the sound manager has no saved record");
        return;
    }
    dataHolder->save();
}

// Reads the working copy, not the record; a destroyed manager counts as none.
float SoundManager::CurrentVolumeSound() {
    SoundManager* manager = ins.get();
    return manager ? manager->volumeSound : 1.f;
}
