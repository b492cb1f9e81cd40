#pragma once
// How the simulated player spends coins between missions: on the cheapest step that makes the hero
// stronger (a hero level, a better bow, a bow upgrade), again and again while the coins last, at the
// hero screen's and the bow shop's prices and with their grants. No videos: nothing is unlocked or
// earned by one.
#include <optional>
#include <string>
#include <vector>

class ArcheryData;
class DataHolder;
class GameData;
class GameManager;
class HeroData;

namespace app {

struct Purchase {
    enum class Kind { HeroLevel, Bow, BowUpgrade };
    Kind kind = Kind::HeroLevel;
    int id = 0;     // the hero's roster index, or the bow id
    int price = 0;  // coins
    int level = 0;  // the level reached (a bow bought is level 0)

    // "hero_level talvek 2 150", "bow 3 0 650", "bow_upgrade 0 1 200"
    std::string line(const HeroData& heroes) const;
    bool operator==(const Purchase&) const = default;
};

class CoinSpender {
  public:
    // What a bow adds, as the shop shows it (damage + defence + hit points at its level): a bow is worth
    // buying when its bare bonus beats the equipped bow's.
    static int bowWorth(const ArcheryData& bows, int id);
    // The roster index of the equipped hero (the first one when the name matches none), -1 for none.
    static int equippedHero(const GameData& game, const HeroData& heroes);

    // Every useful step open now, whatever its price.
    static std::vector<Purchase> options(const GameData& game, const HeroData& heroes,
                                         const ArcheryData& bows);
    // The cheapest of them (on equal prices: hero level, then bow, then bow upgrade), if `coins` pay it.
    static std::optional<Purchase> choose(int coins, const GameData& game, const HeroData& heroes,
                                          const ArcheryData& bows);

    // Pays for one step through the match's coin count and saves what changed, as the hero screen and the
    // shop do (a bow bought is also equipped). False, with a log line, when it cannot be paid or no
    // longer applies.
    static bool buy(const Purchase& p, GameManager& match, DataHolder& holder);
    // Buys the cheapest useful step until the coins run short; returns what was bought.
    static std::vector<Purchase> spendAll(GameManager& match, DataHolder& holder);
};

}  // namespace app
