#include "game/data/ArcheryData.h"

#include "engine/core/Log.h"

ArcheryD& ArcheryData::GetArcheryD(int id) {
    if (hasArchery(id)) return listArchery[static_cast<size_t>(id)];
    QC_LOG_ERROR("Bow id {} is not in the roster of {} bows; using bow 0", id, listArchery.size());
    if (!listArchery.empty()) return listArchery.front();
    // Only a damaged roster is empty: hand out a plain owned bow that belongs to no record.
    static ArcheryD stray;
    stray = ArcheryD{};
    stray.bought = true;
    return stray;
}

void ArcheryData::writeText(std::string& out) const {
    eng::json::writeJson(out, *this);
}

bool ArcheryData::overwriteFromText(std::string_view text, std::string* error) {
    return eng::json::overwriteFromJson(*this, text, error);
}
