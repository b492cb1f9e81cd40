#pragma once
// Base of every record that is kept whole, as one JSON text, under its own key of the preference store.
//
// Every save keeps the text it replaces under the backup key (namePre + kBackupSuffix), in the same
// store transaction, so one damaged value never costs more than the last change: a record whose text is
// unreadable or failed the store's checksum loads its previous save instead, and only when that is gone
// too does it go on with its current contents (the shipped defaults at start-up).
#include <string>
#include <string_view>

#include "engine/json/JsonRecord.h"

class E_SavedRecord {
  public:
    // The preference key of this record; as a public field it is also the first member of its text.
    std::string namePre;
    QC_FIELDS(namePre)

    // An unreadable stored text is moved here (namePre + suffix) before the record goes on without it.
    static constexpr std::string_view kUnreadableSuffix = ".corrupt";
    // The previous good text of the record (namePre + suffix).
    static constexpr std::string_view kBackupSuffix = ".backup";

    E_SavedRecord() = default;
    explicit E_SavedRecord(std::string key) : namePre(std::move(key)) {}
    virtual ~E_SavedRecord() = default;
    // Records are shared in place by every reader; a copy would silently fork the player's progress.
    E_SavedRecord(const E_SavedRecord&) = delete;
    E_SavedRecord& operator=(const E_SavedRecord&) = delete;

    // Loads the record from the store, or stores its current state when nothing readable is there yet.
    virtual void init();
    // Stores the record's text under namePre (in memory until the store is flushed); the good text it
    // replaces becomes the backup.
    void writePre();
    // Loads the text under namePre over the record; a damaged one is replaced by its backup. False when
    // there is nothing to load: no text, an empty one, or a damaged one without a readable backup (the
    // record unchanged, an unreadable text kept under namePre + kUnreadableSuffix).
    bool readAndInsert();

    std::string backupKey() const { return namePre + std::string(kBackupSuffix); }

    // The record's text form and the in-place load from one; each record lists its own fields.
    std::string toText() const {
        std::string out;
        writeText(out);
        return out;
    }
    // The text form into `out`, replacing what it held.
    virtual void writeText(std::string& out) const = 0;
    virtual bool overwriteFromText(std::string_view text, std::string* error) = 0;

  protected:
    // Overwrites the record from a stored text; a damaged text falls back to the backup, with one log
    // line either way.
    bool insertStoredText(const std::string& text);

  private:
    // Loads the backup over the record and makes it the stored text again; `damage` says what went
    // wrong with the stored text, for the log.
    bool restoreFromBackup(const std::string& damage);

    // The text last loaded from or saved under namePre, known to be a record text; saves compare with it
    // instead of parsing the stored text again.
    std::string lastGoodText_;
    // What a save writes into (the previous good text's buffer once swapped), and the backup's key, so
    // that saving again allocates nothing once the buffers have grown to the record's size.
    std::string nextText_;
    std::string backupKey_;
};
