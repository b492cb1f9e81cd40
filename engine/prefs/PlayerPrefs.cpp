#include "engine/prefs/PlayerPrefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <system_error>
#include <utility>
#include <variant>

#include "engine/core/Log.h"

namespace eng {

namespace {

// Long enough to ride out another copy of the game finishing a commit, short enough not to stall start-up.
constexpr int kBusyTimeoutMs = 300;

// Stored in the type column, so these numbers are part of the file format.
enum class Kind : int { Int = 0, Float = 1, String = 2 };

using Value = std::variant<int, float, std::string>;

Kind kindOf(const Value& value) {
    if (std::holds_alternative<int>(value)) return Kind::Int;
    return std::holds_alternative<float>(value) ? Kind::Float : Kind::String;
}

struct DbCloser {
    // close_v2 finishes closing once the last statement is finalized, whatever order they go in.
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Statements are declared after the handle so they are finalized before it closes.
struct Connection {
    Db db;
    Statement begin, commit, rollback, upsert, erase, eraseAll;
};

struct Failure {
    int code = SQLITE_OK;
    std::string message;
    explicit operator bool() const { return code != SQLITE_OK; }
};

struct Store {
    std::map<std::string, Value, std::less<>> values;
    std::set<std::string, std::less<>> dirty;  // keys whose row must be written or deleted
    bool clearPending = false;                 // deleteAll() since the last save
    bool opened = false;
    std::filesystem::path file;
    std::optional<Connection> connection;  // empty while the values live in memory only
};

Store& store() {
    static Store instance;
    return instance;
}

bool isCorrupt(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

Failure failure(sqlite3* db, int code) {
    return {code, db ? sqlite3_errmsg(db) : sqlite3_errstr(code)};
}

Failure execute(sqlite3* db, const char* sql) {
    const int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    return code == SQLITE_OK ? Failure{} : failure(db, code);
}

Failure prepare(sqlite3* db, const char* sql, Statement& out, unsigned flags = 0) {
    sqlite3_stmt* raw = nullptr;
    const int code = sqlite3_prepare_v3(db, sql, -1, flags, &raw, nullptr);
    out.reset(raw);
    return code == SQLITE_OK ? Failure{} : failure(db, code);
}

// Runs a statement that returns no rows and leaves it ready for the next use.
Failure run(sqlite3* db, sqlite3_stmt* statement) {
    const int code = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return code == SQLITE_DONE ? Failure{} : failure(db, code);
}

Failure quickCheck(sqlite3* db) {
    Statement check;
    if (Failure failed = prepare(db, "PRAGMA quick_check", check)) return failed;
    const int code = sqlite3_step(check.get());
    if (code != SQLITE_ROW) return failure(db, code);
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    if (verdict && std::string_view(verdict) == "ok") return {};
    // A store cut short can still answer queries, with rows of nulls; only the check sees it.
    std::string message = std::string("integrity check: ") + (verdict ? verdict : "no verdict");
    std::replace(message.begin(), message.end(), '\n', ' ');
    return {SQLITE_CORRUPT, std::move(message)};
}

Failure loadValues(sqlite3* db, std::map<std::string, Value, std::less<>>& values) {
    Statement select;
    if (Failure failed = prepare(db, "SELECT key, type, value FROM prefs", select)) return failed;
    int skipped = 0;
    int code = SQLITE_OK;
    while ((code = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = select.get();
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        if (!keyText) {
            ++skipped;
            continue;
        }
        std::string key(keyText, static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
        switch (static_cast<Kind>(sqlite3_column_int(row, 1))) {
            case Kind::Int: {
                const sqlite3_int64 number = sqlite3_column_int64(row, 2);
                if (sqlite3_column_type(row, 2) == SQLITE_INTEGER && std::in_range<int>(number)) {
                    values.insert_or_assign(std::move(key), Value(static_cast<int>(number)));
                } else {
                    ++skipped;
                }
                break;
            }
            case Kind::Float:
                if (sqlite3_column_type(row, 2) == SQLITE_FLOAT) {
                    values.insert_or_assign(std::move(key),
                                            Value(static_cast<float>(sqlite3_column_double(row, 2))));
                } else {
                    ++skipped;
                }
                break;
            case Kind::String: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
                if (text && sqlite3_column_type(row, 2) == SQLITE_TEXT) {
                    values.insert_or_assign(
                        std::move(key),
                        Value(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 2)))));
                } else {
                    ++skipped;
                }
                break;
            }
            default:
                ++skipped;
        }
    }
    if (code != SQLITE_DONE) return failure(db, code);
    if (skipped > 0) QC_LOG_WARN("Preferences: skipped {} stored entries of unknown type or form", skipped);
    return {};
}

Failure connect(const std::filesystem::path& file, Connection& connection,
                std::map<std::string, Value, std::less<>>& values) {
    sqlite3* raw = nullptr;
    const int code =
        sqlite3_open_v2(file.string().c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    connection.db.reset(raw);
    sqlite3* db = raw;
    if (code != SQLITE_OK) return failure(db, code);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Rollback journal with full sync: the journal reaches the disk before the store is written and the
    // store before the journal goes, so a kill or power cut at any moment leaves the last committed
    // state (the next open rolls a hot journal back). WAL is as safe but keeps two more files beside
    // the store and lets this copy read a store another process holds exclusively, so it would not see
    // that the store is in use until its first save.
    if (Failure failed = execute(db, "PRAGMA journal_mode=DELETE")) return failed;
    if (Failure failed = execute(db, "PRAGMA synchronous=FULL")) return failed;
    if (Failure failed = quickCheck(db)) return failed;
    if (Failure failed = execute(db,
                                 "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
                                 "type INTEGER NOT NULL, value NOT NULL)")) {
        return failed;
    }
    const std::pair<const char*, Statement*> statements[] = {
        {"BEGIN IMMEDIATE", &connection.begin},
        {"COMMIT", &connection.commit},
        {"ROLLBACK", &connection.rollback},
        {"INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", &connection.upsert},
        {"DELETE FROM prefs WHERE key = ?1", &connection.erase},
        {"DELETE FROM prefs", &connection.eraseAll},
    };
    for (const auto& [sql, statement] : statements) {
        if (Failure failed = prepare(db, sql, *statement, SQLITE_PREPARE_PERSISTENT)) return failed;
    }
    return loadValues(db, values);
}

// Renames the store (and any journal beside it) to <file>.corrupt-<UTC time>; nothing is deleted.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    std::filesystem::path target = file.string() + ".corrupt-" + stamp;
    std::error_code error;
    for (int n = 1; std::filesystem::exists(target, error); ++n) {
        target = file.string() + ".corrupt-" + stamp + "-" + std::to_string(n);
    }
    std::filesystem::rename(file, target, error);
    if (error) return std::nullopt;
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const std::filesystem::path companion = file.string() + suffix;
        if (std::filesystem::exists(companion, error)) {
            std::filesystem::rename(companion, target.string() + suffix, error);
        }
    }
    return target;
}

Failure bindAndRun(sqlite3* db, sqlite3_stmt* statement, const std::string& key, const Value* value) {
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (value) {
        sqlite3_bind_int(statement, 2, static_cast<int>(kindOf(*value)));
        if (const int* number = std::get_if<int>(value)) {
            sqlite3_bind_int(statement, 3, *number);
        } else if (const float* real = std::get_if<float>(value)) {
            sqlite3_bind_double(statement, 3, *real);
        } else {
            const std::string& text = std::get<std::string>(*value);
            sqlite3_bind_text(statement, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        }
    }
    return run(db, statement);
}

Failure commit(Store& s) {
    Connection& c = *s.connection;
    sqlite3* db = c.db.get();
    if (Failure failed = run(db, c.begin.get())) return failed;
    Failure failed;
    if (s.clearPending) failed = run(db, c.eraseAll.get());
    for (auto key = s.dirty.begin(); !failed && key != s.dirty.end(); ++key) {
        const auto found = s.values.find(*key);
        failed = found != s.values.end() ? bindAndRun(db, c.upsert.get(), *key, &found->second)
                                         : bindAndRun(db, c.erase.get(), *key, nullptr);
    }
    if (!failed) failed = run(db, c.commit.get());
    if (failed && !sqlite3_get_autocommit(db)) run(db, c.rollback.get());
    return failed;
}

template <class T>
T readValue(std::string_view key, T defaultValue) {
    const Store& s = store();
    const auto found = s.values.find(key);
    if (found == s.values.end()) return defaultValue;
    const T* value = std::get_if<T>(&found->second);
    return value ? *value : defaultValue;
}

void markDirty(Store& s, std::string_view key) {
    if (s.dirty.find(key) == s.dirty.end()) s.dirty.emplace(key);
}

template <class T, class Arg>
void writeValue(std::string_view key, const Arg& value) {
    Store& s = store();
    const auto found = s.values.find(key);
    if (found != s.values.end()) {
        if (const T* current = std::get_if<T>(&found->second); current && *current == value) return;
        found->second = T(value);
    } else {
        s.values.emplace(std::string(key), Value(T(value)));
    }
    markDirty(s, key);
}

}  // namespace

void PlayerPrefs::open(const std::filesystem::path& file) {
    close();
    Store& s = store();
    s.opened = true;
    s.file = file;
    std::error_code ignored;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);

    Connection connection;
    Failure failed = connect(file, connection, s.values);
    if (failed && isCorrupt(failed.code)) {
        connection = Connection{};
        s.values.clear();
        const auto moved = moveAside(file);
        if (moved) {
            QC_LOG_WARN("Preferences: store {} is damaged ({}); moved it to {} and started a fresh store",
                        file.string(), failed.message, moved->string());
            failed = connect(file, connection, s.values);
        } else {
            QC_LOG_ERROR("Preferences: store {} is damaged ({}) and could not be moved aside", file.string(),
                         failed.message);
        }
    }
    if (failed) {
        // Never moved aside: a locked or unreadable store may hold the player's progress.
        s.values.clear();
        QC_LOG_WARN("Preferences: cannot use store {} ({}); running in memory and leaving the file as it is",
                    file.string(), failed.message);
        return;
    }
    s.connection = std::move(connection);
}

void PlayerPrefs::close() {
    Store& s = store();
    if (s.connection && (s.clearPending || !s.dirty.empty()) && !save()) {
        QC_LOG_ERROR("Preferences: closing with {} changes that could not be saved", s.dirty.size());
    }
    s.connection.reset();
    s.values.clear();
    s.dirty.clear();
    s.clearPending = false;
    s.opened = false;
    s.file.clear();
}

bool PlayerPrefs::isOpen() {
    return store().opened;
}

bool PlayerPrefs::isPersistent() {
    return store().connection.has_value();
}

int PlayerPrefs::getInt(std::string_view key, int defaultValue) {
    return readValue<int>(key, defaultValue);
}

float PlayerPrefs::getFloat(std::string_view key, float defaultValue) {
    return readValue<float>(key, defaultValue);
}

std::string PlayerPrefs::getString(std::string_view key, std::string_view defaultValue) {
    const Store& s = store();
    const auto found = s.values.find(key);
    const std::string* value = found != s.values.end() ? std::get_if<std::string>(&found->second) : nullptr;
    return value ? *value : std::string(defaultValue);
}

void PlayerPrefs::setInt(std::string_view key, int value) {
    writeValue<int>(key, value);
}

void PlayerPrefs::setFloat(std::string_view key, float value) {
    writeValue<float>(key, value);
}

void PlayerPrefs::setString(std::string_view key, std::string_view value) {
    writeValue<std::string>(key, value);
}

bool PlayerPrefs::hasKey(std::string_view key) {
    return store().values.contains(key);
}

void PlayerPrefs::deleteKey(std::string_view key) {
    Store& s = store();
    if (const auto found = s.values.find(key); found != s.values.end()) s.values.erase(found);
    // Marked even when absent here: the file may hold a row of a form this version skips on load.
    markDirty(s, key);
}

void PlayerPrefs::deleteAll() {
    Store& s = store();
    s.values.clear();
    s.dirty.clear();
    s.clearPending = true;
}

bool PlayerPrefs::save() {
    Store& s = store();
    if (!s.connection) return false;
    if (!s.clearPending && s.dirty.empty()) return true;
    Failure failed = commit(s);
    if (failed && isCorrupt(failed.code)) {
        // The store was damaged under us. Memory holds every value, so a fresh store gets all of them.
        s.connection.reset();
        const auto moved = moveAside(s.file);
        Connection fresh;
        std::map<std::string, Value, std::less<>> ignored;
        if (moved && !connect(s.file, fresh, ignored)) {
            QC_LOG_WARN("Preferences: store {} was damaged ({}); moved it to {} and wrote a fresh store",
                        s.file.string(), failed.message, moved->string());
            s.connection = std::move(fresh);
            s.clearPending = true;
            for (const auto& entry : s.values) markDirty(s, entry.first);
            failed = commit(s);
        } else {
            QC_LOG_ERROR("Preferences: store {} is damaged ({}); running in memory from now on",
                         s.file.string(), failed.message);
            return false;
        }
    }
    if (failed) {
        QC_LOG_WARN("Preferences: save failed ({}); the changes stay pending", failed.message);
        return false;
    }
    s.dirty.clear();
    s.clearPending = false;
    return true;
}

}  // namespace eng
