#include "engine/prefs/PlayerPrefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Crc32.h"
#include "engine/core/Log.h"
#include "engine/prefs/SaveScope.h"
#include "engine/prefs/SqliteMemory.h"

namespace eng {

namespace {

// Long enough to ride out another program (a backup or sync tool) reading the store, short enough that
// a stuck one holds the game up only briefly.
constexpr int kBusyTimeoutMs = 3000;
// Kept in the store's user_version; 1 added the checksum column.
constexpr int kSchemaVersion = 1;
// Rows whose checksum failed are moved here, untouched, with the UTC time they were found.
constexpr const char* kRecoveryTable = "prefs_recovered";

// Stored in the type column, so these numbers are part of the file format.
enum class Kind : int { Int = 0, Float = 1, String = 2 };

using Value = std::variant<int, float, std::string>;
using ValueMap = std::map<std::string, Value, std::less<>>;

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

using KeySet = std::set<std::string, std::less<>>;

struct Store {
    ValueMap values;
    KeySet setAside;  // keys whose stored value failed its checksum at the last open
    KeySet dirty;     // keys whose row must be written or deleted
    // Nodes of `dirty` kept from earlier saves, so marking a key again reuses one instead of the heap.
    std::vector<KeySet::node_type> spareDirty;
    bool clearPending = false;  // deleteAll() since the last save
    bool opened = false;
    std::filesystem::path file;
    std::optional<Connection> connection;  // empty while the values live in memory only
};

Store& store() {
    static Store instance;
    return instance;
}

// The checksum of a row: every field's storage class and bytes, so a field that changes class (a number
// read back as text, a value gone NULL) fails as surely as one whose bytes changed. Computed by SQLite
// as prefs_checksum(key, type, value), so rows written and rows read are checked the same way.
// The low `size` bytes of `bits`, least significant first, so a store checks the same on any machine.
std::uint32_t foldNumber(std::uint32_t crc, std::uint64_t bits, std::size_t size) {
    std::array<char, 8> bytes{};
    for (std::size_t i = 0; i < size; ++i, bits >>= 8) bytes[i] = static_cast<char>(bits & 0xff);
    return crc32(std::string_view(bytes.data(), size), crc);
}

std::uint32_t foldField(std::uint32_t crc, sqlite3_value* field) {
    const int storage = sqlite3_value_type(field);
    crc = foldNumber(crc, static_cast<std::uint64_t>(storage), 1);
    switch (storage) {
        case SQLITE_INTEGER:
            return foldNumber(crc, static_cast<std::uint64_t>(sqlite3_value_int64(field)), 8);
        case SQLITE_FLOAT:
            return foldNumber(crc, std::bit_cast<std::uint64_t>(sqlite3_value_double(field)), 8);
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const auto* bytes = static_cast<const char*>(sqlite3_value_blob(field));
            const auto size = static_cast<std::size_t>(sqlite3_value_bytes(field));
            crc = foldNumber(crc, size, 4);
            return size > 0 ? crc32(std::string_view(bytes, size), crc) : crc;
        }
        default:
            return crc;
    }
}

void checksumFunction(sqlite3_context* context, int count, sqlite3_value** fields) {
    std::uint32_t crc = 0;
    for (int i = 0; i < count; ++i) crc = foldField(crc, fields[i]);
    sqlite3_result_int64(context, crc);
}

// SQLite takes two damaged header bytes for a newer file format: a write version above 2 opens the store
// read-only (every save fails), a schema format above 4 refuses it ("unsupported file format"). This
// game never writes either, so both mean damage. Other damaged header bytes SQLite reports itself.
struct HeaderFault {
    std::string what;            // empty when the header is sound, or not an SQLite header at all
    bool stillReadable = false;  // only the write version is damaged: the values can still be read
};

HeaderFault checkHeader(const std::filesystem::path& file) {
    std::array<unsigned char, 100> header{};
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return {};
    if (std::memcmp(header.data(), "SQLite format 3", 16) != 0) return {};
    const std::uint32_t schemaFormat = (std::uint32_t{header[44]} << 24) | (std::uint32_t{header[45]} << 16) |
                                       (std::uint32_t{header[46]} << 8) | header[47];
    if (schemaFormat > 4) return {"header names schema format " + std::to_string(schemaFormat), false};
    if (header[18] > 2) return {"header names write version " + std::to_string(header[18]), true};
    return {};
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

// What SQLite's integrity check says when only the key index disagrees with the rows it indexes.
bool isIndexProblem(std::string_view problem) {
    for (const std::string_view pattern :
         {" missing from index ", "wrong # of entries in index ", "non-unique entry in index "}) {
        if (problem.find(pattern) != std::string_view::npos) return true;
    }
    return false;
}

// The full check rather than the quick one: it also compares the key index with the rows, for about the
// same time on a store of this size. A damaged index alone is named in `indexFault` (the rows are still
// good and the index can be rebuilt from them); anything else is a damaged store.
Failure integrityCheck(sqlite3* db, std::string& indexFault) {
    Statement check;
    if (Failure failed = prepare(db, "PRAGMA integrity_check", check)) return failed;
    std::string first;
    bool indexOnly = true;
    int code = SQLITE_OK;
    while ((code = sqlite3_step(check.get())) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        const std::string_view problem = text ? text : "no verdict";
        if (first.empty() && problem == "ok") return {};
        if (first.empty()) first = problem;
        indexOnly = indexOnly && isIndexProblem(problem);
    }
    if (code != SQLITE_DONE) return failure(db, code);
    std::replace(first.begin(), first.end(), '\n', ' ');
    if (indexOnly && !first.empty()) {
        indexFault = std::move(first);
        return {};
    }
    // A store cut short can still answer queries, with rows of nulls; only the check sees it.
    return {SQLITE_CORRUPT, "integrity check: " + first};
}

// Keys of damaged rows as the log shows them: printable ASCII, the rest as '?', and only the first few.
void appendKeyForLog(std::string& list, int count, sqlite3_stmt* row) {
    constexpr int kShown = 5;
    if (count > kShown) return;
    if (!list.empty()) list += ", ";
    if (count == kShown) {
        list += "...";
        return;
    }
    const auto* key = static_cast<const char*>(sqlite3_column_blob(row, 0));
    const auto size = std::min(sqlite3_column_bytes(row, 0), 64);
    list += '"';
    for (int i = 0; key && i < size; ++i) list += key[i] >= 0x20 && key[i] < 0x7f ? key[i] : '?';
    list += '"';
}

struct Damage {
    int rows = 0;      // rows whose checksum failed
    std::string keys;  // their keys, for the log
    KeySet keySet;     // their keys as stored, for the callers that fall back to a copy
};

// Rows whose checksum fails are left out of `values` and counted in `damage`; stores from before the
// checksum column (`checksummed` false) are taken as they are.
Failure loadValues(sqlite3* db, bool checksummed, ValueMap& values, Damage& damage) {
    Statement select;
    const char* sql = checksummed
                          ? "SELECT key, type, value, crc IS prefs_checksum(key, type, value) FROM prefs"
                          : "SELECT key, type, value, 1 FROM prefs";
    if (Failure failed = prepare(db, sql, select)) return failed;
    int skipped = 0;
    int code = SQLITE_OK;
    while ((code = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = select.get();
        if (sqlite3_column_int(row, 3) == 0) {
            appendKeyForLog(damage.keys, damage.rows++, row);
            if (const auto* key = static_cast<const char*>(sqlite3_column_blob(row, 0)))
                damage.keySet.emplace(key, static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
            continue;
        }
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        if (!keyText) {
            ++skipped;
            continue;
        }
        std::string key(keyText, static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
        // Read before any value: a conversion by a column_* call leaves the reported class undefined.
        const int storage = sqlite3_column_type(row, 2);
        switch (static_cast<Kind>(sqlite3_column_int(row, 1))) {
            case Kind::Int: {
                const sqlite3_int64 number = sqlite3_column_int64(row, 2);
                if (storage == SQLITE_INTEGER && std::in_range<int>(number)) {
                    values.insert_or_assign(std::move(key), Value(static_cast<int>(number)));
                } else {
                    ++skipped;
                }
                break;
            }
            case Kind::Float:
                if (storage == SQLITE_FLOAT) {
                    values.insert_or_assign(std::move(key),
                                            Value(static_cast<float>(sqlite3_column_double(row, 2))));
                } else {
                    ++skipped;
                }
                break;
            case Kind::String: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
                if (text && storage == SQLITE_TEXT) {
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

// Counts the columns of the prefs table and whether one is the checksum (0 columns: no table yet).
Failure readSchema(sqlite3* db, int& columns, bool& checksummed) {
    Statement info;
    if (Failure failed = prepare(
            db, "SELECT count(*), count(CASE name WHEN 'crc' THEN 1 END) FROM pragma_table_info('prefs')",
            info)) {
        return failed;
    }
    const int code = sqlite3_step(info.get());
    if (code != SQLITE_ROW) return failure(db, code);
    columns = sqlite3_column_int(info.get(), 0);
    checksummed = sqlite3_column_int(info.get(), 1) > 0;
    return {};
}

Failure readUserVersion(sqlite3* db, int& version) {
    Statement pragma;
    if (Failure failed = prepare(db, "PRAGMA user_version", pragma)) return failed;
    const int code = sqlite3_step(pragma.get());
    if (code != SQLITE_ROW) return failure(db, code);
    version = sqlite3_column_int(pragma.get(), 0);
    return {};
}

// One transaction that creates or upgrades the table, moves damaged rows to the recovery table and
// stamps the schema version. It writes on every open, so a store that cannot be written says so now
// rather than at the first save.
Failure prepareForWriting(sqlite3* db, int columns, bool checksummed, const Damage& damage, bool rebuild) {
    int version = 0;
    if (Failure failed = readUserVersion(db, version)) return failed;
    std::string sql = "BEGIN IMMEDIATE;";
    if (columns == 0) {
        sql +=
            "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL,"
            " crc INTEGER);";
    } else if (!checksummed) {
        sql +=
            "ALTER TABLE prefs ADD COLUMN crc INTEGER;"
            "UPDATE prefs SET crc = prefs_checksum(key, type, value);";
    }
    if (damage.rows > 0) {
        sql += std::string("CREATE TABLE IF NOT EXISTS ") + kRecoveryTable +
               " (key, type, value, crc, found TEXT NOT NULL);"
               "INSERT INTO " +
               kRecoveryTable +
               " SELECT key, type, value, crc, strftime('%Y-%m-%dT%H:%M:%SZ', 'now') FROM prefs"
               "  WHERE crc IS NOT prefs_checksum(key, type, value);";
    }
    if (damage.rows > 0 || rebuild) {
        // Rebuilt from the intact rows rather than deleted row by row: a damaged key no longer matches
        // its index entry, and deleting through such an index reports the whole store corrupt. Clearing
        // the table clears its index too, so the index comes back whole.
        sql +=
            "CREATE TEMP TABLE prefs_intact AS SELECT key, type, value, crc FROM prefs"
            "  WHERE crc IS prefs_checksum(key, type, value);"
            "DELETE FROM prefs;"
            "INSERT INTO prefs (key, type, value, crc) SELECT key, type, value, crc FROM prefs_intact;"
            "DROP TABLE prefs_intact;";
    }
    sql += "PRAGMA user_version = " + std::to_string(std::max(version, kSchemaVersion)) + ";COMMIT;";
    Failure failed = execute(db, sql.c_str());
    if (failed && !sqlite3_get_autocommit(db)) execute(db, "ROLLBACK");
    return failed;
}

// Opens the store and loads its intact values. `loaded` tells whether every row was read before a
// failure, so the caller can still use the values of a store it cannot write.
Failure connect(const std::filesystem::path& file, Connection& connection, ValueMap& values, bool& loaded,
                KeySet* setAside = nullptr) {
    loaded = false;
    const HeaderFault header = checkHeader(file);
    if (!header.what.empty() && !header.stillReadable) return {SQLITE_CORRUPT, header.what};
    sqlite3* raw = nullptr;
    const int code =
        sqlite3_open_v2(file.string().c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    connection.db.reset(raw);
    sqlite3* db = raw;
    if (code != SQLITE_OK) return failure(db, code);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Direct-only: schema objects (a trigger or view in a doctored file) cannot call it.
    sqlite3_create_function(db, "prefs_checksum", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY,
                            nullptr, checksumFunction, nullptr, nullptr);
    // Rollback journal with full sync: the journal reaches the disk before the store is written and the
    // store before the journal goes, so a kill or power cut at any moment leaves the last committed
    // state (the next open rolls a hot journal back). WAL is as safe but keeps two more files beside
    // the store and lets this copy read a store another process holds exclusively, so it would not see
    // that the store is in use until its first save.
    if (Failure failed = execute(db, "PRAGMA journal_mode=DELETE")) return failed;
    if (Failure failed = execute(db, "PRAGMA synchronous=FULL")) return failed;
    if (Failure failed = execute(db, "PRAGMA temp_store=MEMORY")) return failed;
    std::string indexFault;
    if (Failure failed = integrityCheck(db, indexFault)) return failed;
    int columns = 0;
    bool checksummed = false;
    if (Failure failed = readSchema(db, columns, checksummed)) return failed;
    Damage damage;
    if (columns > 0) {
        if (Failure failed = loadValues(db, checksummed, values, damage)) return failed;
    }
    loaded = true;
    if (setAside) *setAside = damage.keySet;
    const Failure written = header.stillReadable
                                ? Failure{SQLITE_CORRUPT, header.what}
                                : prepareForWriting(db, columns, checksummed, damage, !indexFault.empty());
    if (damage.rows > 0) {
        QC_LOG_WARN(
            "Preferences: {} of the values stored in {} failed their checksum ({}); {}, reading them as "
            "missing",
            damage.rows, file.string(), damage.keys,
            written ? "they stay in the file" : std::string("kept them aside in ") + kRecoveryTable);
    }
    // A damaged key fails its checksum and leaves its index entry unmatched: one damage, one report.
    if (!indexFault.empty() && damage.rows == 0) {
        QC_LOG_WARN("Preferences: the key index of store {} was damaged ({}); {}", file.string(), indexFault,
                    written ? "it could not be rebuilt" : "rebuilt it from the stored values");
    }
    if (written) return written;
    if (columns > 0 && !checksummed) {
        QC_LOG_INFO("Preferences: store {} now keeps a checksum of each of its {} values", file.string(),
                    values.size());
    }
    const std::pair<const char*, Statement*> statements[] = {
        {"BEGIN IMMEDIATE", &connection.begin},
        {"COMMIT", &connection.commit},
        {"ROLLBACK", &connection.rollback},
        {"INSERT OR REPLACE INTO prefs (key, type, value, crc) VALUES (?1, ?2, ?3, prefs_checksum(?1, ?2, "
         "?3))",
         &connection.upsert},
        {"DELETE FROM prefs WHERE key = ?1", &connection.erase},
        {"DELETE FROM prefs", &connection.eraseAll},
    };
    for (const auto& [sql, statement] : statements) {
        if (Failure failed = prepare(db, sql, *statement, SQLITE_PREPARE_PERSISTENT)) return failed;
    }
    return {};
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
    if (s.dirty.find(key) != s.dirty.end()) return;
    if (s.spareDirty.empty()) {
        s.dirty.emplace(key);
        return;
    }
    KeySet::node_type node = std::move(s.spareDirty.back());
    s.spareDirty.pop_back();
    node.value().assign(key);
    s.dirty.insert(std::move(node));
}

// After a commit: the nodes are kept for the next save's keys, each with room for any usual key.
void clearDirty(Store& s) {
    constexpr std::size_t kKeyRoom = 48;
    while (!s.dirty.empty()) {
        KeySet::node_type node = s.dirty.extract(s.dirty.begin());
        if (node.value().capacity() < kKeyRoom) node.value().reserve(kKeyRoom);
        s.spareDirty.push_back(std::move(node));
    }
}

template <class T, class Arg>
void writeValue(std::string_view key, const Arg& value) {
    Store& s = store();
    const auto found = s.values.find(key);
    if (found != s.values.end()) {
        if (T* current = std::get_if<T>(&found->second)) {
            if (*current == value) return;
            // In place: a text saved again of a similar length keeps its buffer.
            *current = value;
        } else {
            found->second = T(value);
        }
    } else {
        s.values.emplace(std::string(key), Value(T(value)));
    }
    markDirty(s, key);
}

}  // namespace

void PlayerPrefs::open(const std::filesystem::path& file) {
    // Before SQLite's first use, so that saving reuses its memory.
    SqliteMemory::install();
    close();
    Store& s = store();
    s.opened = true;
    s.file = file;
    std::error_code ignored;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);

    Connection connection;
    bool loaded = false;
    Failure failed = connect(file, connection, s.values, loaded, &s.setAside);
    if (failed && isCorrupt(failed.code)) {
        connection = Connection{};
        // Values survive only when every row was read and passed its checksum before the damage showed.
        if (!loaded) s.values.clear();
        const auto moved = moveAside(file);
        if (moved) {
            QC_LOG_WARN("Preferences: store {} is damaged ({}); moved it to {} and started a fresh store{}",
                        file.string(), failed.message, moved->string(),
                        s.values.empty()
                            ? std::string()
                            : " with the " + std::to_string(s.values.size()) + " values it still held");
            ValueMap none;
            bool ignoredLoaded = false;
            failed = connect(file, connection, none, ignoredLoaded);
            if (!failed) {
                s.connection = std::move(connection);
                for (const auto& entry : s.values) markDirty(s, entry.first);
                save();  // reports its own failure; the values then stay pending
                return;
            }
        } else {
            QC_LOG_ERROR("Preferences: store {} is damaged ({}) and could not be moved aside", file.string(),
                         failed.message);
        }
    }
    if (failed) {
        // Never moved aside: a locked, unreadable or read-only store may hold the player's progress.
        if (loaded) {
            QC_LOG_ERROR(
                "Preferences: store {} cannot be written ({}); playing on with its {} values, but no "
                "change will be saved this session",
                file.string(), failed.message, s.values.size());
        } else {
            s.values.clear();
            QC_LOG_WARN(
                "Preferences: cannot use store {} ({}); running in memory and leaving the file as it is",
                file.string(), failed.message);
        }
        return;
    }
    s.connection = std::move(connection);
}

void PlayerPrefs::close() {
    Store& s = store();
    const bool pending = s.clearPending || !s.dirty.empty();
    if (s.connection && pending && !save()) {
        QC_LOG_ERROR("Preferences: closing with {} changes that could not be saved", s.dirty.size());
    } else if (!s.connection && pending && s.opened) {
        QC_LOG_ERROR("Preferences: closing with {} changes that were never saved: store {} could not be used",
                     s.dirty.size(), s.file.string());
    }
    s.connection.reset();
    s.values.clear();
    s.setAside.clear();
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

std::string_view PlayerPrefs::viewString(std::string_view key) {
    const Store& s = store();
    const auto found = s.values.find(key);
    const std::string* value = found != s.values.end() ? std::get_if<std::string>(&found->second) : nullptr;
    return value ? std::string_view(*value) : std::string_view();
}

bool PlayerPrefs::wasSetAside(std::string_view key) {
    return store().setAside.contains(key);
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
    const SaveScope saving;
    Failure failed = commit(s);
    if (failed && (isCorrupt(failed.code) || !checkHeader(s.file).what.empty())) {
        // The store was damaged under us. Memory holds every value, so a fresh store gets all of them.
        s.connection.reset();
        const auto moved = moveAside(s.file);
        Connection fresh;
        ValueMap ignored;
        bool ignoredLoaded = false;
        if (moved && !connect(s.file, fresh, ignored, ignoredLoaded)) {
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
    clearDirty(s);
    s.clearPending = false;
    return true;
}

}  // namespace eng
