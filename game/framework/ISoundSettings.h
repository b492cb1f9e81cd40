#pragma once
// Where the two volume levels are kept between sessions. The saved game record holds them; the data
// side hands the sound manager an adapter over that record, so this folder stays free of it.

class ISoundSettings {
  public:
    virtual ~ISoundSettings() = default;
    virtual float musicVolume() const = 0;
    virtual float soundVolume() const = 0;
    virtual void setMusicVolume(float value) = 0;
    virtual void setSoundVolume(float value) = 0;
    // Stores the whole record.
    virtual void save() = 0;
};
