/*
 * Loads the enemy templates from JSON and gives each one a complete look. A load parses the text
 * over the roster and then passes each entry through completeLook, so after a successful load an
 * entry has a hat, two colours, a positive size and the mark of its class. Lookups by name then
 * search that same vector.
 */
#include "game/data/EnemyRoster.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

bool EnemyRoster::loadFromResources() {
    auto text = eng::Resources::loadText(kResourcePath);
    return text && loadFromText(*text);
}

bool EnemyRoster::loadFromText(std::string_view text) {
    std::string error;
    if (eng::json::overwriteFromJson(*this, text, &error)) {
        for (EnemyStats& enemy : enemies) completeLook(enemy);
        return true;
    }
    QC_LOG_ERROR("Enemy roster '{}' is unreadable ({}); keeping {} enemies", kResourcePath, error,
                 enemies.size());
    return false;
}

// Linear search: the first of two equal names wins. The pointer leads into the enemies vector, so
// a reload or a growing vector can leave it dangling.
const EnemyStats* EnemyRoster::find(std::string_view name) const {
    for (const EnemyStats& enemy : enemies)
        if (enemy.name == name) return &enemy;
    return nullptr;
}

bool EnemyRoster::isVariant(std::string_view variant) {
    for (std::string_view known : kVariants)
        if (known == variant) return true;
    return false;
}

// The class decides first; fireArrows counts only for the names not listed, so a Gumbor with fire
// arrows still shows "triple".
std::string_view EnemyRoster::markOf(std::string_view variant, bool fireArrows) {
    if (variant == "Glacor1") return "fire";
    if (variant == "Gumbor" || variant == "Mantor") return "triple";
    if (variant == "Dravok") return "triple_shield";
    if (variant == "Ironpike") return "shield";
    return fireArrows ? "fire" : "";
}

namespace {

bool isColour(std::string_view s) {
    // The length test comes first, so s[0] and begin() + 1 are valid even for an empty string.
    return s.size() == 7 && s[0] == '#' && std::all_of(s.begin() + 1, s.end(), [](char c) {
               return std::isxdigit(static_cast<unsigned char>(c));
           });
}

}  // namespace

void EnemyRoster::completeLook(EnemyStats& enemy) {
    // FNV-1a of the name: the same enemy gets the same default look on every device.
    uint32_t h = 2166136261u;
    // The cast keeps bytes above 0x7F from being sign-extended where char is signed, which would
    // change the hash between platforms.
    for (char c : enemy.name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    static constexpr std::string_view kBodies[] = {"#3a86ff", "#4cd964", "#8e5cf7", "#ff9a1f",
                                                   "#2ec4b6", "#f2434b", "#ff5fa2", "#8b5a2b"};
    static constexpr std::string_view kWeapons[] = {"#c9823b", "#6b3f1f", "#8c96a8", "#c0803a", "#3a3f55"};
    EnemyLook& look = enemy.look;
    // A gap is filled quietly; a value the art cannot draw is named in the log and replaced.
    auto known = [](std::string_view hat) {
        return std::ranges::find(EnemyLook::kHats, hat) != std::end(EnemyLook::kHats);
    };
    if (!look.hat.empty() && !known(look.hat)) {
        QC_LOG_WARN("enemy '{}' wears an unknown hat '{}'; it gets its default one", enemy.name, look.hat);
        look.hat.clear();
    }
    for (std::string* colour : {&look.body, &look.weapon})
        if (!colour->empty() && !isColour(*colour)) {
            QC_LOG_WARN("enemy '{}' has a malformed look colour '{}' (wanted #rrggbb); it gets a default one",
                        enemy.name, *colour);
            colour->clear();
        }
    std::string_view mark = markOf(enemy.variant, enemy.addFireArrowSkill);
    if (!look.mark.empty() && look.mark != mark) {
        // The mark shows what the fighter does, so it follows the fighter class.
        QC_LOG_WARN("enemy '{}' ({}) carries the mark '{}'; its class shows '{}'", enemy.name, enemy.variant,
                    look.mark, mark);
    }
    // Each default takes different bits of the hash, so hat and colours vary separately. An empty
    // name leaves h at 2166136261: h % 7 is 2 (helmet), the body index is 5 and the weapon index
    // 2. Reordering any of the tables re-dresses enemies.
    if (look.hat.empty()) look.hat = EnemyLook::kHats[h % 7];  // the crown is kept for bosses
    if (look.body.empty()) look.body = kBodies[(h >> 8) % std::size(kBodies)];
    if (look.weapon.empty()) look.weapon = kWeapons[(h >> 16) % std::size(kWeapons)];
    // Written as a negation so that NaN is replaced too, along with zero and negative sizes.
    if (!(look.size > 0.f)) look.size = 1.f;
    look.mark = mark;
}
