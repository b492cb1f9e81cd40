#pragma once
// The player's progress: coins, best score, equipped hero and bow, mission, power-up stocks, lifetime
// counters and settings.
#include <string>

#include "game/data/E_SavedRecord.h"

class GameData : public E_SavedRecord {
  public:
    int coin = 0;
    int highScore = 0;
    int ArcheryId = 0;
    int missionNum = 0;  // zero-based; the level shown is missionNum + 1
    int numHealing = 0;
    int numProtect = 0;
    int numFireArrow = 0;
    int numX3 = 0;
    int numSpin = 0;
    std::string heroEquiped;  // nameHero of the equipped hero, compared without regard to case
    int numEnemyKill = 0;
    int numWatchVideo = 0;
    int numEarnGolds = 0;
    int numUseProtect = 0;
    int unlockCharacter = 0;
    int unlockArchery = 0;
    int numKillBoss = 0;
    float musicVolume = 1.f;
    float soundVolume = 1.f;
    bool is_vibrate = true;
    QC_FIELDS_DERIVED(E_SavedRecord, coin, highScore, ArcheryId, missionNum, numHealing, numProtect,
                      numFireArrow, numX3, numSpin, heroEquiped, numEnemyKill, numWatchVideo, numEarnGolds,
                      numUseProtect, unlockCharacter, unlockArchery, numKillBoss, musicVolume, soundVolume,
                      is_vibrate)

    GameData() : E_SavedRecord("GameData") {}

    // Saves the record as it is (callers use it like writePre).
    void reset() { writePre(); }

    void writeText(std::string& out) const override;
    bool overwriteFromText(std::string_view text, std::string* error) override;
};
