#pragma once
// The fighters' pictures, "Fighters/<look>/<part>", one per part of the figure table, drawn at the
// table's size and pivot: the two heroes ("hero_talvek", "hero_morrik") with their hair and armour per
// level, and every enemy of the roster ("enemy_<name>") dressed from its look.
#include <string>
#include <string_view>

class EnemyRoster;

namespace content {

inline constexpr std::string_view kHeroLooks[] = {"hero_talvek", "hero_morrik"};

std::string fighterArtPath(std::string_view look, std::string_view part);
std::string enemyLookName(std::string_view enemyName);

// Registers both heroes and every enemy of the roster.
void registerFighterArt(const EnemyRoster& roster);

}  // namespace content
