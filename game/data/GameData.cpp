/*
 * Converts the progress record to JSON and back for the base's saves and loads.
 */
#include "game/data/GameData.h"

void GameData::writeText(std::string& out) const {
    eng::json::writeJson(out, *this);
}

bool GameData::overwriteFromText(std::string_view text, std::string* error) {
    return eng::json::overwriteFromJson(*this, text, error);
}
