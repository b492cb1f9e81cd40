/*
 * Converts the gift calendar to and from JSON text, and resets its day states without touching the
 * dates.
 */
#include "game/data/DailyGiftData.h"

void DailyGiftData::reset() {
    for (GiftDay& day : giftDays) day.typeOfDaily = TypeOfDaily::Wait;
    writePre();
}

void DailyGiftData::writeText(std::string& out) const {
    eng::json::writeJson(out, *this);
}

bool DailyGiftData::overwriteFromText(std::string_view text, std::string* error) {
    return eng::json::overwriteFromJson(*this, text, error);
}
