/*
 * Stores the hero roster under its own key and unlocks the first hero when nothing could be
 * loaded.
 */
#include "game/data/HeroData.h"

std::string HeroData::rosterKey() {
    return "HeroData" + std::to_string(kRosterId);
}

void HeroData::init() {
    // Set before the read, which looks under namePre: "HeroData2022", not the constructor's
    // "HeroData".
    namePre = rosterKey();
    if (readAndInsert()) return;
    if (!heroPoints.empty()) heroPoints[0].isUnlock = true;
    writePre();
}

void HeroData::writeText(std::string& out) const {
    eng::json::writeJson(out, *this);
}

bool HeroData::overwriteFromText(std::string_view text, std::string* error) {
    return eng::json::overwriteFromJson(*this, text, error);
}
