// Preference store timings on the temp folder's disk: opening a store the size of the game's (every
// open checks the file, verifies each value's checksum and commits once to prove the store can be
// written) and saving one changed record. Prints the median and the slowest of each, one figure a line,
// and what a save allocates while the store stays open, as it does in play (malloc and new, SQLite's
// included), once a few saves have warmed it.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/AllocationHooks.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;
using eng::PlayerPrefs;

std::string record(int entries, int level) {
    std::string text = "{\"list\":[";
    for (int i = 0; i < entries; ++i) {
        if (i) text += ',';
        text += "{\"id\":";
        text += std::to_string(i);
        text += ",\"level\":";
        text += std::to_string(level);
        text += ",\"bought\":false}";
    }
    return text + "]}";
}

void printFigures(const char* what, std::vector<double>& ms) {
    std::sort(ms.begin(), ms.end());
    std::printf("%s: median %.3f ms, slowest %.3f ms over %zu runs\n", what, ms[ms.size() / 2], ms.back(),
                ms.size());
}

}  // namespace

int main() {
    spdlog::set_level(spdlog::level::warn);
    std::string pattern = (fs::temp_directory_path() / "qc-prefs-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    const fs::path file = fs::path(pattern) / "prefs.db";

    PlayerPrefs::open(file);
    for (const char* key : {"GameData", "ArcheryData", "AchievementData", "DailyGiftData", "HeroData7"})
        PlayerPrefs::setString(key, record(40, 0));
    for (int i = 0; i < 10; ++i) PlayerPrefs::setInt("Counter" + std::to_string(i), i);
    PlayerPrefs::save();
    PlayerPrefs::close();
    std::printf("store size: %ju bytes\n", static_cast<std::uintmax_t>(fs::file_size(file)));

    constexpr int kRuns = 200;
    std::vector<double> opens, saves;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = Clock::now();
        PlayerPrefs::open(file);
        opens.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        PlayerPrefs::setString("GameData", record(40, run % 10));
        const auto saveStart = Clock::now();
        PlayerPrefs::save();
        saves.push_back(std::chrono::duration<double, std::milli>(Clock::now() - saveStart).count());
        PlayerPrefs::close();
    }
    printFigures("open", opens);
    printFigures("save of one record", saves);

    // In play the store stays open; the record's text is built into a buffer the game keeps.
    PlayerPrefs::open(file);
    std::vector<std::string> texts;
    for (int i = 0; i < 10; ++i) texts.push_back(record(40, i));
    std::vector<double> openSaves;
    openSaves.reserve(kRuns);  // the bench's own list stays out of the count
    uint64_t allocations = 0;
    constexpr int kWarmSaves = 5;
    for (int run = 0; run < kRuns + kWarmSaves; ++run) {
        const uint64_t before = gMallocs.load() + (eng::HeapCounter::kMallocCounted ? 0 : gNews.load());
        const auto start = Clock::now();
        PlayerPrefs::setString("GameData", texts[static_cast<std::size_t>(run % 10)]);
        PlayerPrefs::setInt("Counter0", run);
        PlayerPrefs::save();
        if (run < kWarmSaves) continue;
        openSaves.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        allocations += gMallocs.load() + (eng::HeapCounter::kMallocCounted ? 0 : gNews.load()) - before;
    }
    PlayerPrefs::close();
    printFigures("save of one record and a counter, store kept open", openSaves);
    std::printf("allocs_per_save %.3f (%s)\n", static_cast<double>(allocations) / kRuns,
                eng::HeapCounter::kMallocCounted ? "malloc and new" : "new only");
    std::error_code ignored;
    fs::remove_all(pattern, ignored);
    return 0;
}
