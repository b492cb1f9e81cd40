#include "game/data/AchievementData.h"

std::string AchievementData::toText() const {
    return eng::json::toJson(*this);
}

bool AchievementData::overwriteFromText(std::string_view text, std::string* error) {
    return eng::json::overwriteFromJson(*this, text, error);
}
