#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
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

// Positions in contentDataFiles().
enum DataFile : size_t {
    kHeroes,
    kGame,
    kBows,
    kAchievements,
    kCalendar,
    kMissions,
    kEnemies,
    kLocalisation
};

// The base folder's texts, read once; an input replaces one of them in memory.
const std::vector<ContentDataText>& baseTexts() {
    static const std::vector<ContentDataText> texts = [] {
        std::vector<ContentDataText> read = readContentData(contentBaseDir());
        for (const ContentDataText& file : read)
            if (!file.read) std::abort();
        return read;
    }();
    return texts;
}

std::vector<ContentDataText> textsWith(std::span<const std::uint8_t> input, size_t& index) {
    index = input[0] % contentDataFiles().size();
    std::vector<ContentDataText> texts = baseTexts();
    texts[index].text.assign(reinterpret_cast<const char*>(input.data()) + 1, input.size() - 1);
    return texts;
}

// Everything the game loads from the data files, loaded as the game loads it. `ok` tells whether each
// loader took its text.
struct GameRecords {
    HeroData heroes;
    GameData game;
    ArcheryData bows;
    AchievementData achievements;
    DailyGiftData calendar;
    MissionData missions;
    EnemyRoster enemies;
    std::array<bool, kLocalisation> ok{};

    // Loads one file's record from the registered data; the first-launch records through MyInitData.
    void load(size_t file) {
        MyInitData init;
        if (file < kMissions) init.loadFromResources();
        switch (file) {
            case kHeroes:
                ok[file] = heroes.overwriteFromText(init.HeroData, nullptr);
                break;
            case kGame:
                ok[file] = game.overwriteFromText(init.GameData, nullptr);
                break;
            case kBows:
                ok[file] = bows.overwriteFromText(init.ArcheryData, nullptr);
                break;
            case kAchievements:
                ok[file] = achievements.overwriteFromText(init.AchievementData, nullptr);
                break;
            case kCalendar:
                ok[file] = calendar.overwriteFromText(init.DailyGiftData, nullptr);
                break;
            case kMissions:
                ok[file] = missions.loadFromResources();
                break;
            case kEnemies:
                ok[file] = enemies.loadFromResources();
                break;
            default:
                break;
        }
    }
};

// The records of the base folder, loaded once; only the record of the replaced file is loaded per input,
// since the others would load the same texts every time.
GameRecords& baseRecords() {
    static const std::unique_ptr<GameRecords> records = [] {
        registerContentData(baseTexts());
        auto loaded = std::make_unique<GameRecords>();
        for (size_t file = 0; file < kLocalisation; ++file) {
            loaded->load(file);
            if (!loaded->ok[file]) std::abort();
        }
        return loaded;
    }();
    return *records;
}

// The base records with the replaced file's one loaded again; any other file reads from the base.
class MixedRecords {
  public:
    explicit MixedRecords(size_t replaced) : replaced_(replaced) {
        if (replaced_ < kLocalisation) fresh_.load(replaced_);
    }
    bool ok() const { return replaced_ >= kLocalisation || fresh_.ok[replaced_]; }
    HeroData& heroes() { return pick(kHeroes).heroes; }
    GameData& game() { return pick(kGame).game; }
    ArcheryData& bows() { return pick(kBows).bows; }
    AchievementData& achievements() { return pick(kAchievements).achievements; }
    MissionData& missions() { return pick(kMissions).missions; }
    EnemyRoster& enemies() { return pick(kEnemies).enemies; }

  private:
    GameRecords& pick(size_t file) { return file == replaced_ ? fresh_ : baseRecords(); }
    size_t replaced_;
    GameRecords fresh_;
};

// What the game reads without checking, once the validator has passed the folder.
bool gameCanRely(MixedRecords& records, const ContentValidation& validation) {
    if (!records.ok()) return false;
    const HeroData& heroes = records.heroes();
    const ArcheryData& bows = records.bows();
    const MissionData& missions = records.missions();
    if (heroes.heroPoints.size() < 2 || records.achievements().achievements.size() != 4 ||
        missions.missions.empty())
        return false;
    for (const HeroPoints& hero : heroes.heroPoints)
        if (hero.points.size() != 10 || hero.level < 0 || hero.level > 9) return false;
    const GameData& game = records.game();
    if (!bows.hasArchery(game.ArcheryId) || !bows.listArchery[0].bought) return false;
    if (game.missionNum < 0 || static_cast<size_t>(game.missionNum) >= missions.missions.size()) return false;
    for (const Mission& mission : missions.missions)
        for (const EnemyInfo& round : mission.enemyInfos) {
            const EnemyStats* enemy = records.enemies().find(round._name);
            if (!enemy || !bows.hasArchery(enemy->idArchery)) return false;
        }
    return validation.figures.computed;
}

}  // namespace

std::filesystem::path contentBaseDir() {
    return QC_FUZZ_CONTENT_BASE_DIR;
}

bool contentData(std::span<const std::uint8_t> input) {
    if (input.empty()) return true;
    (void)baseRecords();
    size_t index = 0;
    std::vector<ContentDataText> texts = textsWith(input, index);
    // Every text is registered; the game's loaders then take what is there.
    if (registerContentData(std::move(texts)) != static_cast<int>(contentDataFiles().size())) return false;
    MixedRecords records(index);
    // The bow the game equips is looked up by the start's bow id, whichever of the two files changed.
    (void)records.bows().GetArcheryD(records.game().ArcheryId);
    if (index == kLocalisation) {
        Localization::Init();
        (void)Localization::GetString("common_ok");
        Localization::Unload();
    }
    return true;
}

bool contentValidator(std::span<const std::uint8_t> input) {
    if (input.empty()) return true;
    (void)baseRecords();
    size_t index = 0;
    std::vector<ContentDataText> texts = textsWith(input, index);
    const ContentValidation validation = validateContent(texts);
    if (validation.summary.empty() || validation.report().empty()) return false;
    if (!validation.ok()) return true;
    // A folder the validator passes holds nothing the game's unchecked reads could trip over.
    registerContentData(std::move(texts));
    MixedRecords records(index);
    return gameCanRely(records, validation);
}

}  // namespace qc::fuzz
