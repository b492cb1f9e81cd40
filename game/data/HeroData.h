#pragma once
// The hero roster: one entry per hero with its unlock price, level and ten levels of statistics.
#include <string>
#include <vector>

#include "game/data/E_SavedRecord.h"

// One level of one hero. coinUpgrade is the price of reaching this level from the one below.
struct HeroPoint {
    int hp = 0;
    int dame = 0;
    int defense = 0;
    int coinUpgrade = 0;
    QC_FIELDS(hp, dame, defense, coinUpgrade)
};

struct HeroPoints {
    std::string nameHero;  // also the name of the hero's figure on the hero screen; case is ignored
    int valueHero = 0;     // coin price of unlocking
    bool isUnlock = false;
    int level = 0;  // index into points
    std::vector<HeroPoint> points;
    QC_FIELDS(nameHero, valueHero, isUnlock, level, points)
};

class HeroData : public E_SavedRecord {
  public:
    // Fixed for the installed game, so what one launch saves the next one finds.
    static constexpr int kRosterId = 2022;

    std::vector<HeroPoints> heroPoints;
    QC_FIELDS_DERIVED(E_SavedRecord, heroPoints)

    HeroData() : E_SavedRecord("HeroData") {}

    // The roster's key is built here, after seeding; a roster with nothing readable stored owns its
    // first hero from then on.
    void init() override;
    void Reset() { writePre(); }

    static std::string rosterKey();

    void writeText(std::string& out) const override;
    bool overwriteFromText(std::string_view text, std::string* error) override;
};
