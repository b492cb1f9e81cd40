#pragma once
// The key-value preference store. Values live in memory and are loaded whole at open(); changes stay
// pending until save() commits them to the store file in one transaction. Without open(), or when the
// store cannot be used, it works in memory only. Main thread only.
#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

class PlayerPrefs {
  public:
    // Opens (creating) the store file; closes any open one first. A store SQLite finds corrupt is moved
    // aside and a fresh one is used; a store that is locked or unreadable is left untouched and the
    // values live in memory only. Never throws.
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
    static void setInt(std::string_view key, int value);
    static void setFloat(std::string_view key, float value);
    static void setString(std::string_view key, std::string_view value);
    static bool hasKey(std::string_view key);
    static void deleteKey(std::string_view key);
    static void deleteAll();

    // Commits every pending change in one transaction. True when they are all in the store file; false
    // when the commit failed (the changes stay pending for the next save) or there is no store file.
    static bool save();
};

}  // namespace eng
