#include "game/data/E_SavedRecord.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SaveScope.h"

namespace {

// What every record's load accepts: a JSON object. Only for a stored text this record did not write.
bool isRecordText(std::string_view text) {
    const auto document = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    return document.is_object();
}

}  // namespace

void E_SavedRecord::init() {
    if (!readAndInsert()) writePre();
}

void E_SavedRecord::writePre() {
    const eng::SaveScope saving;
    // Room for the text to grow (counters gain digits), so a longer one seldom needs a larger buffer.
    const std::size_t last = lastGoodText_.size();
    if (nextText_.capacity() < last + last / 2) nextText_.reserve(2 * last);
    writeText(nextText_);
    // Stays valid while only the backup's key changes.
    const std::string_view previous = eng::PlayerPrefs::viewString(namePre);
    // An unchanged save keeps the older backup, so the backup is always one real change behind.
    if (!previous.empty() && previous != nextText_ && (previous == lastGoodText_ || isRecordText(previous))) {
        if (backupKey_.size() != namePre.size() + kBackupSuffix.size() || !backupKey_.starts_with(namePre))
            backupKey_ = backupKey();
        eng::PlayerPrefs::setString(backupKey_, previous);
    }
    eng::PlayerPrefs::setString(namePre, nextText_);
    lastGoodText_.swap(nextText_);
}

bool E_SavedRecord::readAndInsert() {
    const std::string text = eng::PlayerPrefs::getString(namePre);
    if (!text.empty()) return insertStoredText(text);
    // The store reads a value whose checksum failed as missing; the record was saved, so it is damage.
    if (eng::PlayerPrefs::wasSetAside(namePre)) return restoreFromBackup("failed the store's checksum");
    // Only a save writes the backup, so a record that has one was saved: its text went missing (set aside
    // at an earlier open whose session ended before the record loaded). An empty text is a record that
    // is not saved yet.
    if (!eng::PlayerPrefs::hasKey(namePre) && eng::PlayerPrefs::hasKey(backupKey()))
        return restoreFromBackup("is missing although it was saved");
    return false;
}

bool E_SavedRecord::insertStoredText(const std::string& text) {
    std::string error;
    if (overwriteFromText(text, &error)) {
        lastGoodText_ = text;
        return true;
    }
    // The text may be the only copy of the player's progress: keep it where the next save cannot reach.
    const std::string unreadableKey = namePre + std::string(kUnreadableSuffix);
    eng::PlayerPrefs::setString(unreadableKey, text);
    eng::PlayerPrefs::save();
    return restoreFromBackup("is unreadable (" + error + "), kept under '" + unreadableKey + "'");
}

bool E_SavedRecord::restoreFromBackup(const std::string& damage) {
    const std::string key = backupKey();
    const std::string backup = eng::PlayerPrefs::getString(key);
    std::string error =
        backup.empty() ? (eng::PlayerPrefs::wasSetAside(key) ? "damaged too" : "none kept") : std::string();
    if (!backup.empty() && overwriteFromText(backup, &error)) {
        eng::PlayerPrefs::setString(namePre, backup);
        eng::PlayerPrefs::save();
        lastGoodText_ = backup;
        QC_LOG_WARN("Saved record '{}' {}; loaded its previous save from '{}'", namePre, damage, key);
        return true;
    }
    QC_LOG_ERROR("Saved record '{}' {} and its backup is unusable ({}); going on with the current contents",
                 namePre, damage, error);
    return false;
}
