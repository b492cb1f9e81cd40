#pragma once
// The game's shipped data files, registered as text resources for the game to load:
//
//   resource                 file (under the data folder)   read by
//   "Data/Init/HeroData"     init/HeroData.json             MyInitData (first-launch record texts)
//   "Data/Init/GameData"     init/GameData.json             MyInitData
//   "Data/Init/ArcheryData"  init/ArcheryData.json          MyInitData
//   "Data/Init/AchievementData" init/AchievementData.json   MyInitData
//   "Data/Init/DailyGiftData"   init/DailyGiftData.json     MyInitData
//   "Data/Missions"          Missions.json                  MissionData
//   "Data/Enemies"           Enemies.json                   EnemyRoster (enemy template statistics)
//   "Localization"           Localization.csv (if shipped)  Localization (the screens' string table)
//
// The data folder is QC_CONTENT_DIR (set by the build), or the environment variable QC_DATA_DIR when set.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct ContentDataFile {
    std::string resource;
    std::filesystem::path file;  // relative to the data folder
    bool optional = false;       // its absence is no fault of the data folder
};

// One data file as read: its text, or why it could not be read.
struct ContentDataText {
    bool read = false;
    std::string text;
    std::string why;  // as readDataFile gives it
};

// Every data file above, in that order.
const std::vector<ContentDataFile>& contentDataFiles();
std::filesystem::path contentDataDir();

// Every data file of the folder, in the order of contentDataFiles(). Registration and validation take
// the texts, so the folder is read once and a caller holding the texts in memory needs no folder.
std::vector<ContentDataText> readContentData(const std::filesystem::path& dataDir);

// Registers every data file found in the folder; a missing or unreadable one is logged and skipped.
// Returns the number registered.
int registerContentData(const std::filesystem::path& dataDir);
// The same for texts already read; entries past the end of the list count as missing.
int registerContentData(std::vector<ContentDataText> texts);
void registerContentData();

// The whole file, or false when it cannot be read, with the reason in `why` ("missing", "a directory,
// not a file", ...); `text` is left as it was then. Only a regular file is read: a FIFO or a device
// would block or never end. Trailing white space is dropped, so a file that ends in a newline still
// holds a record's exact stored text.
bool readDataFile(const std::filesystem::path& file, std::string& text, std::string* why = nullptr);
