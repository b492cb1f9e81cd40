#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "content/ContentData.h"
#include "content/ContentValidator.h"
#include "game/data/AchievementData.h"
#include "game/data/ArcheryData.h"
#include "game/data/DailyGiftData.h"
#include "game/data/EnemyRoster.h"
#include "game/data/GameData.h"
#include "game/data/HeroData.h"
#include "game/data/MissionData.h"
#include "game/data/MyInitData.h"
#include "game/framework/Localization.h"
#include "tests/fuzz/FuzzEntries.h"

namespace qc::fuzz {

namespace {

bool writeFile(const std::filesystem::path& file, std::string_view text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return static_cast<bool>(out);
}

// In memory where the system offers it: every input writes a file and the checks read them all.
std::filesystem::path scratchRoot() {
    std::error_code ignored;
    if (std::filesystem::is_directory("/dev/shm", ignored)) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

// A private copy of the base data folder; one file at a time is replaced and put back.
class DataFolder {
  public:
    DataFolder() {
        std::string pattern = (scratchRoot() / "qc-fuzz-content-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        dir_ = pattern;
        std::filesystem::create_directories(dir_ / "init");
        for (const ContentDataFile& entry : contentDataFiles()) {
            std::string text;
            if (readDataFile(contentBaseDir() / entry.file, text)) writeFile(dir_ / entry.file, text);
            base_.push_back(std::move(text));
        }
    }
    ~DataFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    const std::filesystem::path& dir() const { return dir_; }
    std::filesystem::path file(size_t index) const { return dir_ / contentDataFiles()[index].file; }
    void restore(size_t index) const { writeFile(file(index), base_[index]); }

  private:
    std::filesystem::path dir_;
    std::vector<std::string> base_;
};

// What the game reads without checking, once the validator has passed the folder.
bool gameCanRely(const ContentValidation& validation) {
    MyInitData init;
    init.loadFromResources();
    HeroData heroes;
    GameData game;
    ArcheryData bows;
    AchievementData achievements;
    MissionData missions;
    EnemyRoster enemies;
    if (!heroes.overwriteFromText(init.HeroData, nullptr) ||
        !game.overwriteFromText(init.GameData, nullptr) ||
        !bows.overwriteFromText(init.ArcheryData, nullptr) ||
        !achievements.overwriteFromText(init.AchievementData, nullptr) || !missions.loadFromResources() ||
        !enemies.loadFromResources())
        return false;
    if (heroes.heroPoints.size() < 2 || achievements.achievements.size() != 4 || missions.missions.empty())
        return false;
    for (const HeroPoints& hero : heroes.heroPoints)
        if (hero.points.size() != 10 || hero.level < 0 || hero.level > 9) return false;
    if (!bows.hasArchery(game.ArcheryId) || !bows.listArchery[0].bought) return false;
    if (game.missionNum < 0 || static_cast<size_t>(game.missionNum) >= missions.missions.size()) return false;
    for (const Mission& mission : missions.missions)
        for (const EnemyInfo& round : mission.enemyInfos) {
            const EnemyStats* enemy = enemies.find(round._name);
            if (!enemy || !bows.hasArchery(enemy->idArchery)) return false;
        }
    return validation.figures.computed;
}

}  // namespace

std::filesystem::path contentBaseDir() {
    return QC_FUZZ_CONTENT_BASE_DIR;
}

namespace {

// The input's file written into the scratch folder for the length of one call.
class ReplacedFile {
  public:
    ReplacedFile(std::span<const std::uint8_t> input, bool& written) {
        static const DataFolder folder;
        folder_ = &folder;
        index_ = input[0] % contentDataFiles().size();
        const std::string_view text(reinterpret_cast<const char*>(input.data()) + 1, input.size() - 1);
        written = writeFile(folder.file(index_), text);
    }
    ~ReplacedFile() { folder_->restore(index_); }
    ReplacedFile(const ReplacedFile&) = delete;
    ReplacedFile& operator=(const ReplacedFile&) = delete;

    const std::filesystem::path& dir() const { return folder_->dir(); }

  private:
    const DataFolder* folder_ = nullptr;
    size_t index_ = 0;
};

}  // namespace

bool contentData(std::span<const std::uint8_t> input) {
    if (input.empty()) return true;
    bool written = false;
    const ReplacedFile file(input, written);
    if (!written) return false;
    // Every file is registered unless it cannot be read; the game's loaders then take what is there.
    if (registerContentData(file.dir()) != static_cast<int>(contentDataFiles().size())) return false;
    MyInitData init;
    init.loadFromResources();
    HeroData heroes;
    GameData game;
    ArcheryData bows;
    AchievementData achievements;
    DailyGiftData calendar;
    (void)heroes.overwriteFromText(init.HeroData, nullptr);
    (void)game.overwriteFromText(init.GameData, nullptr);
    (void)bows.overwriteFromText(init.ArcheryData, nullptr);
    (void)bows.GetArcheryD(game.ArcheryId);
    (void)achievements.overwriteFromText(init.AchievementData, nullptr);
    (void)calendar.overwriteFromText(init.DailyGiftData, nullptr);
    MissionData missions;
    EnemyRoster enemies;
    (void)missions.loadFromResources();
    (void)enemies.loadFromResources();
    Localization::Init();
    (void)Localization::GetString("common_ok");
    Localization::Unload();
    return true;
}

bool contentValidator(std::span<const std::uint8_t> input) {
    if (input.empty()) return true;
    bool written = false;
    const ReplacedFile file(input, written);
    if (!written) return false;
    const ContentValidation validation = validateContent(file.dir());
    if (validation.summary.empty() || validation.report().empty()) return false;
    if (!validation.ok()) return true;
    // A folder the validator passes holds nothing the game's unchecked reads could trip over.
    registerContentData(file.dir());
    return gameCanRely(validation);
}

}  // namespace qc::fuzz
