/*
 * Parses the mission table's JSON text straight into this object; a missing resource and a failed
 * parse both come back as false, the latter logged here.
 */
#include "game/data/MissionData.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

bool MissionData::loadFromResources() {
    auto text = eng::Resources::loadText(kResourcePath);
    return text && loadFromText(*text);
}

bool MissionData::loadFromText(std::string_view text) {
    std::string error;
    if (eng::json::overwriteFromJson(*this, text, &error)) return true;
    QC_LOG_ERROR("Mission table '{}' is unreadable ({}); keeping {} missions", kResourcePath, error,
                 missions.size());
    return false;
}
