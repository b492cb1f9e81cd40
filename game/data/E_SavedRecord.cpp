#include "game/data/E_SavedRecord.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

void E_SavedRecord::init() {
    if (!readAndInsert()) writePre();
}

void E_SavedRecord::writePre() {
    eng::PlayerPrefs::setString(namePre, toText());
}

bool E_SavedRecord::readAndInsert() {
    const std::string text = eng::PlayerPrefs::getString(namePre);
    if (text.empty()) return false;
    return insertStoredText(text);
}

bool E_SavedRecord::insertStoredText(const std::string& text) {
    std::string error;
    if (overwriteFromText(text, &error)) return true;
    // The text may be the only copy of the player's progress: keep it where the next save cannot reach.
    const std::string backupKey = namePre + std::string(kUnreadableSuffix);
    eng::PlayerPrefs::setString(backupKey, text);
    eng::PlayerPrefs::save();
    QC_LOG_ERROR("Saved record '{}' is unreadable ({}); kept under '{}', going on with the current contents",
                 namePre, error, backupKey);
    return false;
}
