/*
 * Turns coins into upgrades for the equipped hero and bow. Each turn of spendAll has choose rank
 * what options lists from the current records, then buy checks the pick again, pays for it and
 * writes the change, so the next turn prices the raised levels. The listing and ranking only read;
 * buy alone alters the holder's records and the match's coin count. The preferences are flushed
 * once, after the last purchase of spendAll, so a caller that uses buy directly gets no flush from
 * it.
 */
#include "app/CoinSpender.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/data/DataHolder.h"
#include "game/fighters/Hero.h"
#include "game/match/GameManager.h"
#include "game/screens/ShopController.h"

namespace app {

namespace {

// The hero screen stops at level 9 whatever the roster holds.
constexpr int kHeroTopLevel = 9;

// Compares byte by byte, ignoring case. The size test must come first, as std::equal here reads as
// many characters from b as a has. The casts are needed because std::tolower is undefined for
// negative char values.
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Ties on price follow the order in which Purchase::Kind is declared, so reordering that
// enumeration changes what gets bought.
int kindOrder(Purchase::Kind k) {
    return static_cast<int>(k);
}

// The equipped bow as the match applies it: one not owned (or unknown) counts as bow 0.
int equippedBow(const GameData& game, const ArcheryData& bows) {
    // The fallback 0 is not checked against the list, which may be empty; callers test hasArchery
    // before they index with it.
    const int id = game.ArcheryId;
    return bows.hasArchery(id) && bows.listArchery[static_cast<size_t>(id)].bought ? id : 0;
}

}  // namespace

std::string Purchase::line(const HeroData& heroes) const {
    switch (kind) {
        case Kind::HeroLevel: {
            // An index outside the roster prints "?" for the name, so the line keeps its shape and
            // buy can log a purchase it refused because of its id.
            const bool known = id >= 0 && static_cast<size_t>(id) < heroes.heroPoints.size();
            return "hero_level " +
                   (known ? heroes.heroPoints[static_cast<size_t>(id)].nameHero : std::string("?")) + " " +
                   std::to_string(level) + " " + std::to_string(price);
        }
        case Kind::Bow:
            return "bow " + std::to_string(id) + " " + std::to_string(level) + " " + std::to_string(price);
        case Kind::BowUpgrade:
            return "bow_upgrade " + std::to_string(id) + " " + std::to_string(level) + " " +
                   std::to_string(price);
    }
    return {};
}

// Adds the three bonuses with equal weight. An unknown bow is worth 0, so in options any bow with
// a positive bare bonus beats it.
int CoinSpender::bowWorth(const ArcheryData& bows, int id) {
    if (!bows.hasArchery(id)) return 0;
    const ShopController::Bonus b = ShopController::bonusOf(bows.listArchery[static_cast<size_t>(id)]);
    return b.dame + b.defense + b.hp;
}

int CoinSpender::equippedHero(const GameData& game, const HeroData& heroes) {
    for (size_t i = 0; i < heroes.heroPoints.size(); ++i)
        if (sameName(heroes.heroPoints[i].nameHero, game.heroEquiped)) return static_cast<int>(i);
    // With no matching name the first hero stands in; -1 makes options skip the hero step.
    return heroes.heroPoints.empty() ? -1 : 0;
}

std::vector<Purchase> CoinSpender::options(const GameData& game, const HeroData& heroes,
                                           const ArcheryData& bows) {
    std::vector<Purchase> out;
    if (const int h = equippedHero(game, heroes); h >= 0) {
        const HeroPoints& hero = heroes.heroPoints[static_cast<size_t>(h)];
        // The highest level is the lower of the screen's limit and the last entry of points: 6
        // entries give 5, 12 entries give 9. An empty list gives -1, which the next test turns
        // away.
        const int top = std::min(kHeroTopLevel, static_cast<int>(hero.points.size()) - 1);
        // The price stands in the entry of the level to be reached: a hero at level 2 pays
        // points[3].coinUpgrade.
        if (hero.level >= 0 && hero.level < top)
            out.push_back({Purchase::Kind::HeroLevel, h,
                           hero.points[static_cast<size_t>(hero.level + 1)].coinUpgrade, hero.level + 1});
    }
    const int bow = equippedBow(game, bows);
    const int worth = bowWorth(bows, bow);
    for (const ArcheryD& b : bows.listArchery) {
        if (b.bought || b.prince <= 0) continue;
        // A bow bought starts at level 0: it is worth its bare bonus.
        ArcheryD bare = b;
        bare.level = 0;
        const ShopController::Bonus bonus = ShopController::bonusOf(bare);
        // Strictly greater: a bow that only equals the equipped one is left out. The equipped bow
        // counts with its upgrades, so raising it can drop others from the list.
        if (bonus.dame + bonus.defense + bonus.hp > worth)
            out.push_back({Purchase::Kind::Bow, b.id, b.prince, 0});
    }
    if (bows.hasArchery(bow)) {
        const int level = bows.listArchery[static_cast<size_t>(bow)].level;
        // The current level indexes the price of the next step: level 0 pays entry 0 and reaches
        // level 1. A bow at kMaxLevel gets no entry.
        if (level >= 0 && level < ShopController::kMaxLevel)
            out.push_back({Purchase::Kind::BowUpgrade, bow,
                           ShopController::kCoinUpgradeArchery[static_cast<size_t>(level)], level + 1});
    }
    return out;
}

std::optional<Purchase> CoinSpender::choose(int coins, const GameData& game, const HeroData& heroes,
                                            const ArcheryData& bows) {
    std::vector<Purchase> all = options(game, heroes, bows);
    // The id as last key makes the choice repeatable when two bows cost the same.
    auto cheapest = std::min_element(all.begin(), all.end(), [](const Purchase& a, const Purchase& b) {
        if (a.price != b.price) return a.price < b.price;
        if (a.kind != b.kind) return kindOrder(a.kind) < kindOrder(b.kind);
        return a.id < b.id;
    });
    // Testing the cheapest is enough: if the coins do not pay it, they pay none. With 180 coins
    // and steps at 150, 200 and 650, the one at 150 is returned.
    if (cheapest == all.end() || cheapest->price > coins) return std::nullopt;
    return *cheapest;
}

bool CoinSpender::buy(const Purchase& p, GameManager& match, DataHolder& holder) {
    // A negative price is refused because addCoin(-p.price) would then hand out coins.
    if (p.price < 0 || match.getCoin() < p.price) {
        QC_LOG_WARN("Balance: {} coins do not pay {} coins; nothing bought", match.getCoin(), p.price);
        return false;
    }
    GameData& game = holder.gameData;
    switch (p.kind) {
        case Purchase::Kind::HeroLevel: {
            if (p.id < 0 || static_cast<size_t>(p.id) >= holder.heroData.heroPoints.size()) break;
            HeroPoints& hero = holder.heroData.heroPoints[static_cast<size_t>(p.id)];
            // The level must be exactly the next one, so a purchase worked out before another
            // level was bought is refused. As in the other cases, the checks stand before addCoin
            // and a refusal costs nothing.
            if (hero.level + 1 != p.level || static_cast<size_t>(p.level) >= hero.points.size()) break;
            match.addCoin(-p.price);
            match.saveData();
            hero.level = p.level;
            holder.heroData.writePre();
            // The match may have no hero object; the saved record is raised all the same.
            if (Hero* h = match.hero.get()) {
                h->requestDataHero();
                h->requestSpriteHero();
            }
            return true;
        }
        case Purchase::Kind::Bow: {
            if (!holder.archeryData.hasArchery(p.id)) break;
            ArcheryD& bow = holder.archeryData.listArchery[static_cast<size_t>(p.id)];
            if (bow.bought) break;
            match.addCoin(-p.price);
            match.saveData();
            bow.bought = true;
            // The bought test above keeps a bow from being counted twice.
            game.unlockArchery += 1;
            holder.archeryData.writePre();
            // Bought to be used: equipped at once.
            game.ArcheryId = p.id;
            match.saveData();
            // Has to follow the change of ArcheryId, so that the match sets up the new bow.
            match.setUpArchery();
            return true;
        }
        case Purchase::Kind::BowUpgrade: {
            if (!holder.archeryData.hasArchery(p.id)) break;
            ArcheryD& bow = holder.archeryData.listArchery[static_cast<size_t>(p.id)];
            if (!bow.bought || bow.level + 1 != p.level || p.level > ShopController::kMaxLevel) break;
            match.addCoin(-p.price);
            bow.level = p.level;
            holder.archeryData.writePre();
            match.saveData();
            match.setUpArchery();
            return true;
        }
    }
    // Each break above ends here, before any coins were taken.
    QC_LOG_WARN("Balance: the purchase '{}' no longer applies to the saved records", p.line(holder.heroData));
    return false;
}

std::vector<Purchase> CoinSpender::spendAll(GameManager& match, DataHolder& holder) {
    std::vector<Purchase> bought;
    // Each step raises a level or an owned bow's worth, so the loop ends; the bound is a guard.
    for (int guard = 0; guard < 1000; ++guard) {
        std::optional<Purchase> p =
            choose(match.getCoin(), holder.gameData, holder.heroData, holder.archeryData);
        // A refused purchase ends the loop, since choose would offer the same step again from
        // unchanged records.
        if (!p || !buy(*p, match, holder)) break;
        bought.push_back(*p);
    }
    if (!bought.empty()) eng::PlayerPrefs::save();
    return bought;
}

}  // namespace app
