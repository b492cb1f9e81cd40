/*
 * Checks that a saved record which loads from arbitrary bytes survives being written and loaded
 * again. savedRecords uses the first byte to choose a record type and hands the rest to roundTrip,
 * which runs loadAndWrite twice and compares the two written texts. Refused input still passes,
 * provided an error message came with the refusal.
 */
#include <string>
#include <string_view>
#include <type_traits>

#include "game/data/AchievementData.h"
#include "game/data/ArcheryData.h"
#include "game/data/DailyGiftData.h"
#include "game/data/EnemyRoster.h"
#include "game/data/GameData.h"
#include "game/data/HeroData.h"
#include "game/data/MissionData.h"
#include "tests/fuzz/FuzzEntries.h"

namespace qc::fuzz {

namespace {

// The text a record loaded from `text` writes, or false when the text is refused.
template <class Record>
bool loadAndWrite(std::string_view text, std::string& written, std::string& error) {
    Record record;
    bool loaded = false;
    // Records outside E_SavedRecord give no error text of their own, so one is filled in to meet
    // roundTrip's demand for a message.
    if constexpr (std::is_base_of_v<E_SavedRecord, Record>) {
        loaded = record.overwriteFromText(text, &error);
        if (loaded) written = record.toText();
    } else {
        loaded = record.loadFromText(text);
        if (!loaded) error = "refused";
        if (loaded) written = eng::json::toJson(record);
    }
    return loaded;
}

// What a record writes is read back as the same record: a save never loses or changes progress.
template <class Record>
bool roundTrip(std::string_view text) {
    std::string first;
    std::string error;
    if (!loadAndWrite<Record>(text, first, error)) return !error.empty();
    std::string second;
    if (!loadAndWrite<Record>(first, second, error)) return false;
    // Both texts come from the same writer, so spacing or member order in the input cannot cause a
    // mismatch.
    return first == second;
}

}  // namespace

bool savedRecords(std::span<const std::uint8_t> input) {
    if (input.empty()) return true;
    const std::string_view text(reinterpret_cast<const char*>(input.data()) + 1, input.size() - 1);
    // A first byte of 9 gives 9 % 7 = 2, ArcheryData; 6 and 13 reach the default.
    switch (input[0] % 7) {
        case 0:
            return roundTrip<GameData>(text);
        case 1:
            return roundTrip<HeroData>(text);
        case 2:
            return roundTrip<ArcheryData>(text);
        case 3:
            return roundTrip<AchievementData>(text);
        case 4:
            return roundTrip<DailyGiftData>(text);
        case 5:
            return roundTrip<MissionData>(text);
        default:
            return roundTrip<EnemyRoster>(text);
    }
}

}  // namespace qc::fuzz
