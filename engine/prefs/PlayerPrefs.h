#pragma once
// The key-value preference store. Values live in memory and are loaded whole at open(); changes stay
// pending until save() commits them to the store file in one transaction. Without open(), or when the
// store cannot be used, it works in memory only. Main thread only.
//
// Every stored value carries a checksum written in the same transaction. A value whose checksum fails
// at open is logged once, moved untouched to the table prefs_recovered of the same file, and reads as
// missing, so the caller falls back to its defaults. Stores from before the checksums are upgraded in
// place at their first open.
#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

class PlayerPrefs {
  public:
    // Opens (creating) the store file; closes any open one first. A damaged store (SQLite finds it
    // corrupt, or its header claims a file format SQLite refuses or may only read) is moved aside to
    // <file>.corrupt-<UTC time> and a fresh one is used, holding the values that could still be read. A
    // store that is locked, unreadable or cannot be written is left untouched, said so in the log, and
    // the values (those it could read) live in memory only. Another program busy with the store is
    // waited for a few seconds. Never throws.
    static void open(const std::filesystem::path& file);
    // Saves pending changes, then drops every value from memory.
    static void close();
    static bool isOpen();
    // False when the values live only in memory (no store opened, or the store could not be used).
    static bool isPersistent();

    // A key holds one typed value; reading it as another type returns the default.
    static int getInt(std::string_view key, int defaultValue = 0);
    static float getFloat(std::string_view key, float defaultValue = 0.f);
    static std::string getString(std::string_view key, std::string_view defaultValue = "");
    // The text under `key` without a copy, empty when there is none; valid until that key changes.
    static std::string_view viewString(std::string_view key);
    static void setInt(std::string_view key, int value);
    static void setFloat(std::string_view key, float value);
    static void setString(std::string_view key, std::string_view value);
    static bool hasKey(std::string_view key);
    // True when the value stored under `key` failed its checksum at the last open and was set aside, so
    // it reads as missing although it was saved: a caller with a copy elsewhere can fall back to it.
    static bool wasSetAside(std::string_view key);
    static void deleteKey(std::string_view key);
    static void deleteAll();

    // Commits every pending change in one transaction. True when they are all in the store file; false
    // when the commit failed (the changes stay pending for the next save) or there is no store file.
    static bool save();
};

}  // namespace eng
