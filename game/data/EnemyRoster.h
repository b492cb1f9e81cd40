#pragma once
// The statistics of every enemy template, shipped as the text resource kResourcePath. The enemy
// templates take their values from here; the mission table names them.
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/JsonRecord.h"

// How an enemy looks: drawn by the content's art, so a designer re-dresses an enemy in data. Empty
// members are filled from the name and variant when the roster loads.
struct EnemyLook {
    std::string hat;     // one of kHats
    std::string body;    // tunic colour, "#rrggbb"
    std::string weapon;  // bow and quiver colour, "#rrggbb"
    float size = 1.f;    // figure scale relative to an ordinary enemy
    std::string mark;    // what the variant does: "", "fire", "triple", "shield" or "triple_shield"
    bool boss = false;   // larger, darker, crowned or horned
    QC_FIELDS(hat, body, weapon, size, mark, boss)

    static constexpr std::string_view kHats[] = {"hood",   "cap",    "helmet", "bandana", "feather",
                                                 "spiked", "horned", "crown",  "turban",  "bare"};
    static constexpr std::string_view kMarks[] = {"", "fire", "triple", "shield", "triple_shield"};
};

struct EnemyStats {
    std::string name;     // template name, loaded as "Enemies/" + name
    std::string variant;  // fighter class: Enemy, Glacor1, Gumbor, Mantor, Dravok or Ironpike
    int HP_before = 0;    // doubled when the enemy is a mission's boss
    int dame = 0;
    int defense = 0;
    int idArchery = 0;  // a bow of the bow roster
    int rateHit = 0;    // percent of aimed shots
    float betweenTurnAtackMin = 0.f;
    float betweenTurnAtackMax = 0.f;
    bool addFireArrowSkill = false;
    EnemyLook look;
    QC_FIELDS(name, variant, HP_before, dame, defense, idArchery, rateHit, betweenTurnAtackMin,
              betweenTurnAtackMax, addFireArrowSkill, look)
};

class EnemyRoster {
  public:
    static constexpr std::string_view kResourcePath = "Data/Enemies";
    static constexpr std::string_view kVariants[] = {"Enemy",  "Glacor1", "Gumbor",
                                                     "Mantor", "Dravok",  "Ironpike"};

    std::vector<EnemyStats> enemies;
    QC_FIELDS(enemies)

    EnemyRoster() = default;
    EnemyRoster(const EnemyRoster&) = delete;
    EnemyRoster& operator=(const EnemyRoster&) = delete;

    bool loadFromResources();
    bool loadFromText(std::string_view text);
    // The entry of that template name, or nullptr.
    const EnemyStats* find(std::string_view name) const;
    static bool isVariant(std::string_view variant);
    // The mark a variant carries: the behaviour a player should be able to see.
    static std::string_view markOf(std::string_view variant, bool fireArrows);
    // Fills what an entry's look leaves empty, from its name (stable between runs) and variant.
    static void completeLook(EnemyStats& enemy);
};
