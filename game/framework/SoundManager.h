#pragma once
// Owns the background music and the button click, and holds the working copies of the music and
// effect volumes (0..1, applied directly as source volumes). Every effect elsewhere reads
// SoundManager::ins->volumeSound before it plays.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/framework/ISoundSettings.h"

namespace eng {
class AudioSource;
}

class SoundManager : public eng::Behaviour {
  public:
    // The manager awake now (the last one to wake).
    static inline eng::Ref<SoundManager> ins;

    eng::Ref<eng::AudioSource> bg_audioSource;
    eng::Ref<eng::AudioSource> audioClick;
    // The saved record's volumes; set by the scene before the manager wakes.
    std::shared_ptr<ISoundSettings> dataHolder;
    float volumeSound = 1.f;
    float volumeMusic = 1.f;

    void play_audioClick();
    // Music follows at once; the value is kept in the record (saved by save()).
    void setVolumeBgMusic(float value);
    // Effects already sounding keep their volume; the next one uses the new value.
    void setVolumeSound(float value);
    void save();

    // The effect volume of the manager awake now, full volume when there is none.
    static float CurrentVolumeSound();

  protected:
    void awake() override;
    void start() override;

  private:
    float savedMusicVolume() const { return dataHolder ? dataHolder->musicVolume() : volumeMusic; }
    float savedSoundVolume() const { return dataHolder ? dataHolder->soundVolume() : volumeSound; }
};
