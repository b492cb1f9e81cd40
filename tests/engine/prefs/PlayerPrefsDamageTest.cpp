// Damages a store the way partial copies, sync tools and failing disks do, at every offset of a range,
// and checks that no damage goes unnoticed: after each open every value is either the one saved or
// missing with a line in the log. Prints how many cases were harmless, reported, or silent.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;
using eng::PlayerPrefs;

namespace {

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Looks like the game's store: record texts of several sizes (one spills onto overflow pages), counters
// and volumes.
std::string recordText(const char* name, int entries) {
    std::string text = std::string("{\"namePre\":\"") + name + "\",\"list\":[";
    for (int i = 0; i < entries; ++i) {
        if (i) text += ',';
        text += "{\"id\":" + std::to_string(i) + ",\"level\":" + std::to_string(i % 10) +
                ",\"bought\":" + (i % 3 ? "false" : "true") + ",\"prince\":" + std::to_string(100 * i) + "}";
    }
    return text + "]}";
}

using Expected = std::variant<int, float, std::string>;
struct Entry {
    std::string key;
    Expected value;
};

std::vector<Entry> sampleEntries() {
    return {
        {"InitGameData202233", 100},
        {"TotalVideoCount", 12},
        {"SkinPanelCount", 7},
        {"CoinItem1", 2},
        {"CoinItem2", 0},
        {"coinItem23", 100},
        {"StarPackage", 1},
        {"musicVolume", 0.7f},
        {"soundVolume", 0.25f},
        {"GameData", recordText("GameData", 6)},
        {"AchievementData", recordText("AchievementData", 14)},
        {"DailyGiftData", recordText("DailyGiftData", 7)},
        {"ArcheryData", recordText("ArcheryData", 30)},
        {"HeroData7", recordText("HeroData7", 160)},
        {"Vantor.Core.Localization.language", std::string("zh-cn")},
    };
}

enum class Outcome { Intact, Reported, Silent, Wrong };

struct Opened {
    Outcome outcome;
    int missing = 0;  // values read as missing afterwards
};

struct Tally {
    int intact = 0, reported = 0, silent = 0, wrong = 0;
    int nothingKept = 0;                // reported cases where every value read as missing
    std::vector<std::string> failures;  // the first few, for the failure message
    void add(Opened opened, std::size_t values, const std::string& where) {
        const Outcome outcome = opened.outcome;
        if (outcome == Outcome::Reported && opened.missing == static_cast<int>(values)) ++nothingKept;
        switch (outcome) {
            case Outcome::Intact:
                ++intact;
                break;
            case Outcome::Reported:
                ++reported;
                break;
            case Outcome::Silent:
                ++silent;
                break;
            case Outcome::Wrong:
                ++wrong;
                break;
        }
        if ((outcome == Outcome::Silent || outcome == Outcome::Wrong) && failures.size() < 8)
            failures.push_back(where + (outcome == Outcome::Silent
                                            ? ": changed or lost silently"
                                            : ": reported, yet a value read back changed"));
    }
    int total() const { return intact + reported + silent + wrong; }
};

class PlayerPrefsDamageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PlayerPrefs::close();
        // Thousands of opens, each with a commit: in memory where the system offers it, as durability is
        // not what these tests look at.
        std::error_code error;
        const fs::path root = fs::is_directory("/dev/shm", error) && access("/dev/shm", W_OK) == 0
                                  ? fs::path("/dev/shm")
                                  : fs::temp_directory_path();
        std::string pattern = (root / "qc-prefs-sweep-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        file_ = dir_ / "prefs.db";
        // Seeded, then one record saved again longer, as a session does: the rewrite leaves the old
        // cell's space free and overflow pages moved.
        PlayerPrefs::open(file_);
        ASSERT_TRUE(PlayerPrefs::isPersistent());
        for (const Entry& e : entries_) write(e.key, e.value);
        PlayerPrefs::setString("HeroData7", recordText("HeroData7", 110));
        ASSERT_TRUE(PlayerPrefs::save());
        PlayerPrefs::setString("HeroData7", recordText("HeroData7", 160));
        ASSERT_TRUE(PlayerPrefs::save());
        PlayerPrefs::close();
        good_ = readBytes(file_);
    }
    void TearDown() override {
        PlayerPrefs::close();
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // Opens the damaged bytes as the store and judges what the game would see. With `followUp`, the
    // session goes on as the game's would: every value is saved anew and one key deleted, and the next
    // open must show exactly that.
    Opened openDamaged(const std::string& bytes, bool followUp = false) {
        for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
        writeBytes(file_, bytes);
        LogCapture log;
        PlayerPrefs::open(file_);
        int missing = 0;
        bool wrong = false;
        for (const Entry& e : entries_) {
            if (!PlayerPrefs::hasKey(e.key)) {
                ++missing;
                continue;
            }
            wrong |= !holds(e.key, e.value);
        }
        if (followUp) {
            for (const Entry& e : entries_) write(e.key, changed(e.value));
            PlayerPrefs::deleteKey("TotalVideoCount");
            PlayerPrefs::save();
            PlayerPrefs::close();
            PlayerPrefs::open(file_);
            for (const Entry& e : entries_) {
                if (e.key != "TotalVideoCount") wrong |= !holds(e.key, changed(e.value));
            }
            wrong |= PlayerPrefs::hasKey("TotalVideoCount");
        }
        PlayerPrefs::close();
        const bool reported = log.count("Preferences") > 0;
        if (wrong) return {reported ? Outcome::Wrong : Outcome::Silent, missing};
        if (missing) return {reported ? Outcome::Reported : Outcome::Silent, missing};
        return {reported ? Outcome::Reported : Outcome::Intact, missing};
    }

    static bool holds(const std::string& key, const Expected& value) {
        if (const int* i = std::get_if<int>(&value)) return PlayerPrefs::getInt(key, ~*i) == *i;
        if (const float* f = std::get_if<float>(&value)) return PlayerPrefs::getFloat(key, -1.f) == *f;
        return PlayerPrefs::getString(key, "\x01") == std::get<std::string>(value);
    }
    static void write(const std::string& key, const Expected& value) {
        if (const int* i = std::get_if<int>(&value)) PlayerPrefs::setInt(key, *i);
        if (const float* f = std::get_if<float>(&value)) PlayerPrefs::setFloat(key, *f);
        if (const auto* text = std::get_if<std::string>(&value)) PlayerPrefs::setString(key, *text);
    }
    static Expected changed(const Expected& value) {
        if (const int* i = std::get_if<int>(&value)) return *i + 1;
        if (const float* f = std::get_if<float>(&value)) return *f / 2;
        return std::get<std::string>(value) + " saved again";
    }

    // The big-endian 16-bit number at offset 16 of the header.
    std::size_t pageSize() const {
        return (static_cast<std::size_t>(static_cast<unsigned char>(good_[16])) << 8) |
               static_cast<unsigned char>(good_[17]);
    }

    // Where each byte of a stored text lies in the file. A long text goes on from its cell to one overflow
    // page after another, just after each page's 4-byte link; a run ends where the next page's start
    // holds the rest.
    std::vector<std::size_t> locate(const std::string& text) const {
        std::vector<std::size_t> where;
        const auto unique = [this](std::size_t from, std::string_view piece) {
            const std::size_t at = good_.find(piece, from);
            return at != std::string::npos && good_.find(piece, at + 1) == std::string::npos
                       ? at
                       : std::string::npos;
        };
        std::size_t at = unique(0, std::string_view(text).substr(0, 48));
        while (at != std::string::npos && where.size() < text.size()) {
            const std::size_t i = where.size();
            std::size_t run = 0;
            while (i + run < text.size() && at + run < good_.size() && good_[at + run] == text[i + run])
                ++run;
            if (i + run == text.size()) {
                for (std::size_t k = 0; k < run; ++k) where.push_back(at + k);
                break;
            }
            // The link bytes may happen to match the text for a byte or two: try the shorter runs too.
            std::size_t next = std::string::npos;
            for (std::size_t keep = run; keep > 0 && next == std::string::npos; --keep) {
                const std::string_view rest = std::string_view(text).substr(i + keep, 48);
                for (std::size_t page = pageSize(); page < good_.size(); page += pageSize()) {
                    if (good_.compare(page + 4, rest.size(), rest) == 0) {
                        next = page + 4;
                        run = keep;
                        break;
                    }
                }
            }
            for (std::size_t k = 0; k < run; ++k) where.push_back(at + k);
            at = next;
        }
        return where;
    }

    static void print(const char* what, const Tally& t) {
        std::printf(
            "damage sweep, %s: %d cases, %d harmless, %d reported (%d of them keeping no value), %d silent, "
            "%d"
            " wrong values; detected or harmless %d of %d\n",
            what, t.total(), t.intact, t.reported, t.nothingKept, t.silent, t.wrong, t.intact + t.reported,
            t.total());
    }

    std::vector<Entry> entries_ = sampleEntries();
    fs::path dir_;
    fs::path file_;
    std::string good_;
};

std::vector<std::string> recoveredKeys(const fs::path& file) {
    std::vector<std::string> keys;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key FROM prefs_recovered", -1, &select, nullptr) == SQLITE_OK) {
            while (sqlite3_step(select) == SQLITE_ROW) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
                keys.emplace_back(text ? text : "");
            }
        }
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    return keys;
}

struct DamageCase {
    const char* name;
    std::function<void(std::string& bytes)> damage;
    bool movedAside;                   // the file is renamed and a fresh store started
    std::vector<std::string> missing;  // keys that must read as missing; "*" for every key
    std::size_t keptAside;             // damaged rows that sit in the recovery table of the store
};

// Each damage is reported once and leaves a store the game can go on with: values that survived read
// as saved, the rest read as missing (the game falls back to its defaults), keys written again and
// deleted again behave, and nothing is reported twice.
TEST_F(PlayerPrefsDamageTest, DamagedStoresAreReportedOnceAndRecovered) {
    const std::string gameData = std::get<std::string>(entries_[9].value);
    ASSERT_EQ(entries_[9].key, "GameData");
    // Where a text lies on a leaf page of the given type: 13 for the rows, 10 for the key index.
    const auto onLeaf = [this](const std::string& bytes, std::string_view text, char type) {
        for (std::size_t at = bytes.find(text); at != std::string::npos; at = bytes.find(text, at + 1)) {
            const std::size_t page = at / pageSize() * pageSize();
            if (bytes[page == 0 ? 100 : page] == type) return at;
        }
        ADD_FAILURE() << text << " is not on a leaf of type " << int{type};
        return std::size_t{0};
    };
    const auto onTableLeaf = [&](const std::string& bytes, std::string_view text) {
        return onLeaf(bytes, text, 13);
    };
    const DamageCase cases[] = {
        // The tail of the last page holds the cell written first; a cut leaves zeros where it was.
        {"cut inside the last page",
         [](std::string& bytes) { bytes.resize(bytes.size() - 300); },
         false,
         {"AchievementData"},
         1},
        // The write version: SQLite opens such a file read-only, so every save would fail.
        {"header byte 18 flipped", [](std::string& bytes) { bytes[18] ^= '\xff'; }, true, {}, 0},
        // The low byte of the schema format: "unsupported file format", nothing readable.
        {"header byte 47 flipped", [](std::string& bytes) { bytes[47] ^= '\xff'; }, true, {"*"}, 0},
        {"bytes of a value flipped",
         [&](std::string& bytes) {
             const std::size_t at = onTableLeaf(bytes, gameData.substr(0, 40));
             for (std::size_t i = 10; i < 14; ++i) bytes[at + i] ^= '\x41';
         },
         false,
         {"GameData"},
         1},
        // The key index still holds the old key: the store must not trip over it later.
        {"a byte of a key flipped",
         [&](std::string& bytes) { bytes[onTableLeaf(bytes, "TotalVideoCount") + 3] ^= '\x20'; },
         false,
         {"TotalVideoCount"},
         1},
        // The rows are intact: the index is rebuilt from them and nothing is lost.
        {"a byte of a key in the key index flipped",
         [&](std::string& bytes) { bytes[onLeaf(bytes, "TotalVideoCount", 10) + 3] ^= '\x20'; },
         false,
         {},
         0},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
        std::string bytes = good_;
        c.damage(bytes);
        writeBytes(file_, bytes);
        const bool all = c.missing == std::vector<std::string>{"*"};
        // Keys the game then writes and deletes again: the store must not trip over what was damaged.
        std::vector<std::string> rewritten = c.missing;
        if (all) rewritten = {"GameData"};
        if (c.missing.empty()) rewritten = {"TotalVideoCount"};
        {
            LogCapture log;
            PlayerPrefs::open(file_);
            EXPECT_TRUE(PlayerPrefs::isPersistent());
            const auto lines = log.lines();
            EXPECT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
            for (const Entry& e : entries_) {
                const bool gone =
                    all || std::find(c.missing.begin(), c.missing.end(), e.key) != c.missing.end();
                EXPECT_EQ(PlayerPrefs::hasKey(e.key), !gone) << e.key;
                if (gone || !PlayerPrefs::hasKey(e.key)) continue;
                if (const auto* text = std::get_if<std::string>(&e.value)) {
                    EXPECT_EQ(PlayerPrefs::getString(e.key), *text) << e.key;
                } else if (const int* number = std::get_if<int>(&e.value)) {
                    EXPECT_EQ(PlayerPrefs::getInt(e.key, -1), *number) << e.key;
                }
            }
            // The game writes its defaults back, as the record layer does for a missing record.
            for (const std::string& key : rewritten) PlayerPrefs::setString(key, "defaults");
            EXPECT_TRUE(PlayerPrefs::save());
            PlayerPrefs::close();
        }
        int moved = 0;
        for (const auto& entry : fs::directory_iterator(dir_))
            moved += entry.path().filename().string().starts_with("prefs.db.corrupt-");
        EXPECT_EQ(moved, c.movedAside ? 1 : 0);
        EXPECT_EQ(recoveredKeys(file_).size(), c.keptAside);
        if (c.keptAside > 0 && c.missing == std::vector<std::string>{"GameData"}) {
            EXPECT_EQ(recoveredKeys(file_), c.missing);
        }

        {
            LogCapture log;
            PlayerPrefs::open(file_);
            EXPECT_TRUE(log.lines().empty()) << testing::PrintToString(log.lines());
            for (const std::string& key : rewritten) {
                EXPECT_EQ(PlayerPrefs::getString(key), "defaults") << key;
                PlayerPrefs::deleteKey(key);
            }
            if (c.missing.empty()) {
                EXPECT_EQ(PlayerPrefs::getInt("SkinPanelCount"), 7);
            }
            EXPECT_TRUE(PlayerPrefs::save());
            PlayerPrefs::close();
        }
        LogCapture log;
        PlayerPrefs::open(file_);
        EXPECT_TRUE(log.lines().empty()) << testing::PrintToString(log.lines());
        for (const std::string& key : rewritten)
            EXPECT_FALSE(PlayerPrefs::hasKey(key)) << key << " came back";
        PlayerPrefs::close();
    }
}

TEST_F(PlayerPrefsDamageTest, EveryCutInsideTheLastPageIsHarmlessOrReported) {
    const std::size_t pageSize = this->pageSize();
    ASSERT_EQ(good_.size() % pageSize, 0u);
    ASSERT_GE(good_.size() / pageSize, 4u) << "the sample should span several pages";
    Tally tally;
    for (std::size_t cut = good_.size() - pageSize + 1; cut < good_.size(); ++cut)
        tally.add(openDamaged(good_.substr(0, cut)), entries_.size(), "cut at " + std::to_string(cut));
    print("cuts inside the last page", tally);
    EXPECT_EQ(tally.silent + tally.wrong, 0) << testing::PrintToString(tally.failures);
}

TEST_F(PlayerPrefsDamageTest, EveryFlippedByteOfAStoredValueIsReported) {
    // A record on a leaf page and one long enough to spill onto overflow pages.
    for (const char* key : {"GameData", "HeroData7"}) {
        const std::string text =
            std::get<std::string>(std::find_if(entries_.begin(), entries_.end(), [key](const Entry& e) {
                                      return e.key == key;
                                  })->value);
        const std::vector<std::size_t> where = locate(text);
        ASSERT_EQ(where.size(), text.size()) << key << " not found whole in the file";
        Tally tally;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const std::size_t at = where[i];
            std::string bytes = good_;
            bytes[at] = static_cast<char>(bytes[at] ^ 0xff);
            tally.add(openDamaged(bytes), entries_.size(), std::string(key) + " byte " + std::to_string(i));
        }
        print((std::string("flipped bytes of ") + key).c_str(), tally);
        EXPECT_EQ(tally.intact, 0) << key << ": a changed byte cannot leave every value as it was";
        EXPECT_EQ(tally.silent + tally.wrong, 0) << key << " " << testing::PrintToString(tally.failures);
    }
}

}  // namespace

namespace {

// The key index is not checked by SQLite's quick check; a damaged one shows only later, when a key
// written again is stored twice or a deleted one comes back.
TEST_F(PlayerPrefsDamageTest, EveryFlippedByteOfTheKeyIndexIsHarmlessOrReported) {
    std::size_t index = 0;
    for (std::size_t page = pageSize(); page < good_.size() && !index; page += pageSize())
        if (good_[page] == 10) index = page;  // a leaf page of an index
    ASSERT_NE(index, 0u) << "the key index should have a page of its own";
    Tally tally;
    for (std::size_t i = 0; i < pageSize(); ++i) {
        std::string bytes = good_;
        bytes[index + i] = static_cast<char>(bytes[index + i] ^ 0xff);
        tally.add(openDamaged(bytes, true), entries_.size(), "index byte " + std::to_string(i));
    }
    print("flipped bytes of the key index page, then saved and deleted again", tally);
    EXPECT_EQ(tally.silent + tally.wrong, 0) << testing::PrintToString(tally.failures);
}

}  // namespace
