#include "game/data/GameDataSoundSettings.h"

#include "game/data/DataHolder.h"

// Without a data holder (a scene that has none) the volumes read as full and nothing is saved.
float GameDataSoundSettings::musicVolume() const {
    DataHolder* d = DataHolder::Instance();
    return d ? d->gameData.musicVolume : 1.f;
}

float GameDataSoundSettings::soundVolume() const {
    DataHolder* d = DataHolder::Instance();
    return d ? d->gameData.soundVolume : 1.f;
}

void GameDataSoundSettings::setMusicVolume(float value) {
    if (DataHolder* d = DataHolder::Instance()) d->gameData.musicVolume = value;
}

void GameDataSoundSettings::setSoundVolume(float value) {
    if (DataHolder* d = DataHolder::Instance()) d->gameData.soundVolume = value;
}

void GameDataSoundSettings::save() {
    if (DataHolder* d = DataHolder::Instance()) d->gameData.writePre();
}
