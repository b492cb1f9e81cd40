#pragma once
// Base of every record that is kept whole, as one JSON text, under its own key of the preference store.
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

    E_SavedRecord() = default;
    explicit E_SavedRecord(std::string key) : namePre(std::move(key)) {}
    virtual ~E_SavedRecord() = default;
    // Records are shared in place by every reader; a copy would silently fork the player's progress.
    E_SavedRecord(const E_SavedRecord&) = delete;
    E_SavedRecord& operator=(const E_SavedRecord&) = delete;

    // Loads the record from the store, or stores its current state when nothing readable is there yet.
    virtual void init();
    // Stores the record's text under namePre (in memory until the store is flushed).
    void writePre();
    // Loads the text under namePre over the record. False when there is nothing to load: no text, an
    // empty one, or one that is not a record text (kept under the backup key, the record unchanged).
    bool readAndInsert();

    // The record's text form and the in-place load from one; each record lists its own fields.
    virtual std::string toText() const = 0;
    virtual bool overwriteFromText(std::string_view text, std::string* error) = 0;

  protected:
    // Overwrites the record from a stored text; an unreadable text is backed up and logged.
    bool insertStoredText(const std::string& text);
};
