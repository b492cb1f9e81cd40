#include "game/data/GameData.h"

std::string GameData::toText() const {
    return eng::json::toJson(*this);
}

bool GameData::overwriteFromText(std::string_view text, std::string* error) {
    return eng::json::overwriteFromJson(*this, text, error);
}
