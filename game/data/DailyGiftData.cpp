#include "game/data/DailyGiftData.h"

void DailyGiftData::reset() {
    for (GiftDay& day : giftDays) day.typeOfDaily = TypeOfDaily::Wait;
    writePre();
}

std::string DailyGiftData::toText() const {
    return eng::json::toJson(*this);
}

bool DailyGiftData::overwriteFromText(std::string_view text, std::string* error) {
    return eng::json::overwriteFromJson(*this, text, error);
}
