#pragma once
// One entry per fuzz target: it feeds one input through the code under test and checks what must
// hold whatever the input. Bad input is not a failure (it must be refused cleanly, with a log line);
// a crash, a sanitizer report or a broken property is. The libFuzzer programs and the corpus replay
// of the normal test run call the same entries.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace qc::fuzz {

// True while every property held for this input.
using Entry = bool (*)(std::span<const std::uint8_t> input);

struct Target {
    std::string_view name;  // also the folder of its corpus, tests/fuzz/corpus/<name>
    Entry entry;
};

// The first byte picks the record type (GameData, HeroData, ArcheryData, AchievementData,
// DailyGiftData, MissionData, EnemyRoster); the rest is the stored text. A text that loads must
// write back to a text that loads to the same record.
bool savedRecords(std::span<const std::uint8_t> input);
// The localisation table as shipped in the "Localization" resource, then a lookup of its keys in
// every language it names.
bool localization(std::span<const std::uint8_t> input);
// A native answer as the Android layer delivers it to "ZunReceive".
bool bridgeAndroid(std::span<const std::uint8_t> input);
// The first byte picks the method of "OSEvent", the rest is its argument.
bool bridgeIos(std::span<const std::uint8_t> input);
// The first byte picks one data file, the rest replaces its text among those of contentBaseDir(), in
// memory. contentData registers the texts and loads the replaced file as the game does (the others
// load the same base texts every time, so they are loaded once); contentValidator validates the texts
// and, when they pass, checks that the game's unchecked reads of the data hold.
bool contentData(std::span<const std::uint8_t> input);
bool contentValidator(std::span<const std::uint8_t> input);
// A small data folder that passes validation, so most inputs reach the checks past the first failure;
// a tenth the size of the shipped data, which keeps the target fast.
std::filesystem::path contentBaseDir();

inline constexpr Target kTargets[] = {
    {"saved_records", savedRecords}, {"localization", localization}, {"bridge_android", bridgeAndroid},
    {"bridge_ios", bridgeIos},       {"content_data", contentData},  {"content_validator", contentValidator},
};

// Log lines off: bad input is expected to log, and printing would dwarf the work under test.
void quietLogs();

}  // namespace qc::fuzz
