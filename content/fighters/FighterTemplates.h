#pragma once
// The fighter templates: "Hero" (the player's fighter) and "Enemies/<name>" for every entry of the
// enemy roster (its statistics, variant class, fire-arrow skill and look).
#include <string_view>

namespace eng {
class GameObject;
class Transform;
}  // namespace eng
struct EnemyStats;

namespace content {

inline constexpr std::string_view kHeroTemplate = "Hero";
inline constexpr std::string_view kEnemyTemplatePrefix = "Enemies/";

// Registers "Hero" and one "Enemies/<name>" per roster entry (the roster is read from the data
// resources, so register those first). Returns the number of enemy templates.
int registerFighterTemplates();

// The hero, dressed as hero "talvek" at level 0 until its init reads the records.
eng::GameObject* buildHero(eng::Transform* parent = nullptr);
// An enemy of that roster entry; an unknown variant class is logged and plays as a plain enemy.
eng::GameObject* buildEnemy(const EnemyStats& stats, eng::Transform* parent = nullptr);
// The enemy template of that name; a name with no template is logged and the roster's first enemy
// stands in. nullptr only when there are no enemy templates at all.
eng::GameObject* instantiateEnemy(std::string_view name, eng::Transform* parent = nullptr);

}  // namespace content
