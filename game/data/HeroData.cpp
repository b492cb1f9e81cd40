#include "game/data/HeroData.h"

std::string HeroData::rosterKey() {
    return "HeroData" + std::to_string(kRosterId);
}

void HeroData::init() {
    namePre = rosterKey();
    if (readAndInsert()) return;
    if (!heroPoints.empty()) heroPoints[0].isUnlock = true;
    writePre();
}

std::string HeroData::toText() const {
    return eng::json::toJson(*this);
}

bool HeroData::overwriteFromText(std::string_view text, std::string* error) {
    return eng::json::overwriteFromJson(*this, text, error);
}
