#pragma once
// The mission table: per mission the enemy of each round, the last round being the boss. Read-only
// configuration, shipped as the text resource kResourcePath.
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/JsonRecord.h"
#include "game/data/Obstacles.h"

struct EnemyInfo {
    int id = 0;
    std::string _name;  // enemy template, loaded as "Enemies/" + _name
    int level = 0;
    Obstacles obstacles = Obstacles::none;
    QC_FIELDS(id, _name, level, obstacles)
};

struct Mission {
    std::vector<EnemyInfo> enemyInfos;  // one per round, in round order
    QC_FIELDS(enemyInfos)
};

class MissionData {
  public:
    static constexpr std::string_view kResourcePath = "Data/Missions";

    std::vector<Mission> missions;
    QC_FIELDS(missions)

    MissionData() = default;
    MissionData(const MissionData&) = delete;
    MissionData& operator=(const MissionData&) = delete;

    // Loads the table from its text resource; a missing or unreadable one is logged and the table kept.
    bool loadFromResources();
    bool loadFromText(std::string_view text);
};
