#include "content/ContentData.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/data/EnemyRoster.h"
#include "game/data/MissionData.h"
#include "game/data/MyInitData.h"
#include "game/framework/Localization.h"

const std::vector<ContentDataFile>& contentDataFiles() {
    static const std::vector<ContentDataFile> files = [] {
        std::vector<ContentDataFile> list;
        for (const char* record : {"HeroData", "GameData", "ArcheryData", "AchievementData", "DailyGiftData"})
            list.push_back({std::string(MyInitData::kResourcePrefix) + record,
                            std::filesystem::path("init") / (std::string(record) + ".json")});
        list.push_back({std::string(MissionData::kResourcePath), "Missions.json"});
        list.push_back({std::string(EnemyRoster::kResourcePath), "Enemies.json"});
        list.push_back({std::string(Localization::kResourcePath), "Localization.csv", true});
        return list;
    }();
    return files;
}

std::filesystem::path contentDataDir() {
    if (const char* dir = std::getenv("QC_DATA_DIR"); dir && *dir) return dir;
    return QC_CONTENT_DIR;
}

bool readDataFile(const std::filesystem::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) return false;
    text = std::move(content).str();
    while (!text.empty() &&
           (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    return true;
}

int registerContentData(const std::filesystem::path& dataDir) {
    int registered = 0;
    for (const ContentDataFile& entry : contentDataFiles()) {
        std::string text;
        std::error_code ec;
        if (entry.optional && !std::filesystem::exists(dataDir / entry.file, ec)) continue;
        if (!readDataFile(dataDir / entry.file, text)) {
            QC_LOG_ERROR("Data file '{}' for '{}' cannot be read; the game goes on without it",
                         entry.file.generic_string(), entry.resource);
            continue;
        }
        eng::Resources::registerText(entry.resource, std::move(text));
        ++registered;
    }
    return registered;
}

void registerContentData() {
    const std::filesystem::path dir = contentDataDir();
    const int registered = registerContentData(dir);
    QC_LOG_INFO("Registered {} of {} data files", registered, contentDataFiles().size());
}
