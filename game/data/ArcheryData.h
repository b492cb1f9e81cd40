#pragma once
// The bow roster. Entries are ordered by id from 0 and each id equals its position.
#include <string>
#include <vector>

#include "game/data/E_SavedRecord.h"

struct ArcheryD {
    int id = 0;
    std::string _name;
    int level = 0;  // upgrade level, 0 to 5
    bool bought = false;
    int prince = 0;  // coin price
    int numWatchVideo = 0;
    int numWatchVideoToGetFree = 0;  // the goal shown on the bow's video button
    int dame = 0;
    int defense = 0;
    int hp = 0;
    QC_FIELDS(id, _name, level, bought, prince, numWatchVideo, numWatchVideoToGetFree, dame, defense, hp)
};

class ArcheryData : public E_SavedRecord {
  public:
    std::vector<ArcheryD> listArchery;
    QC_FIELDS_DERIVED(E_SavedRecord, listArchery)

    ArcheryData() : E_SavedRecord("ArcheryData") {}

    // The bow at position id. An id outside the list (a damaged save) logs and yields bow 0.
    ArcheryD& GetArcheryD(int id);
    bool hasArchery(int id) const { return id >= 0 && static_cast<size_t>(id) < listArchery.size(); }
    void Reset() { writePre(); }

    void writeText(std::string& out) const override;
    bool overwriteFromText(std::string_view text, std::string* error) override;
};
