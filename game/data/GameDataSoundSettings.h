#pragma once
// The sound manager's volumes live in the progress record; this adapter lets the framework read and
// save them without knowing the record.
#include "game/framework/ISoundSettings.h"

class GameDataSoundSettings final : public ISoundSettings {
  public:
    float musicVolume() const override;
    float soundVolume() const override;
    void setMusicVolume(float value) override;
    void setSoundVolume(float value) override;
    void save() override;
};
