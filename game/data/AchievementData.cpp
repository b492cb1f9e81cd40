/*
 * Converts the achievement record to JSON text and back, using its declared field list.
 */
#include "game/data/AchievementData.h"

void AchievementData::writeText(std::string& out) const {
    eng::json::writeJson(out, *this);
}

bool AchievementData::overwriteFromText(std::string_view text, std::string* error) {
    return eng::json::overwriteFromJson(*this, text, error);
}
