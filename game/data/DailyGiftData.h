#pragma once
// The seven-day gift calendar, Monday first: each day's date and state.
#include <vector>

#include "game/data/E_SavedRecord.h"

// Stored as integers: the values are part of the saved text.
enum class TypeOfDaily : int { Wait = 0, Done = 1, Miss = 2, Get = 3 };

struct GiftDay {
    TypeOfDaily typeOfDaily = TypeOfDaily::Wait;
    int day = 0;
    int month = 0;
    int year = 0;
    QC_FIELDS(typeOfDaily, day, month, year)
};

class DailyGiftData : public E_SavedRecord {
  public:
    std::vector<GiftDay> giftDays;
    QC_FIELDS_DERIVED(E_SavedRecord, giftDays)

    DailyGiftData() : E_SavedRecord("DailyGiftData") {}

    // Every day back to Wait, dates kept, then saved.
    void reset();

    void writeText(std::string& out) const override;
    bool overwriteFromText(std::string_view text, std::string* error) override;
};
