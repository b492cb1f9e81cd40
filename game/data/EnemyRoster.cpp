#include "game/data/EnemyRoster.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

bool EnemyRoster::loadFromResources() {
    auto text = eng::Resources::loadText(kResourcePath);
    return text && loadFromText(*text);
}

bool EnemyRoster::loadFromText(std::string_view text) {
    std::string error;
    if (eng::json::overwriteFromJson(*this, text, &error)) return true;
    QC_LOG_ERROR("Enemy roster '{}' is unreadable ({}); keeping {} enemies", kResourcePath, error,
                 enemies.size());
    return false;
}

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
