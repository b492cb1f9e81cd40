/*
 * Packs the saved records and counters into one JSON text and unpacks such a text back into
 * PlayerPrefs. Both directions walk the same record table and take the store keys from layout(),
 * so an archive is written and read by the same names. Backup runs on pause and quit and hands
 * MakeArchive's text to SDKManager. RestoreFreshInstall asks for the archive, and its answer goes
 * through finishRestore to Restore, which checks everything before the first write. A pending flag
 * holds backups back while that answer is awaited, and IsFreshInstall guards both paths.
 */
#include "game/services/CloudArchive.h"

#include <array>
#include <initializer_list>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/data/AchievementData.h"
#include "game/data/ArcheryData.h"
#include "game/data/DailyGiftData.h"
#include "game/data/DataHolder.h"
#include "game/data/GameData.h"
#include "game/data/GameTool.h"
#include "game/data/HeroData.h"
#include "game/data/MyInitData.h"
#include "game/services/FirstIn.h"
#include "game/services/SDKManager.h"
#include "game/services/ToastMgr.h"

using eng::PlayerPrefs;

namespace {

// An answer that never comes (a channel without archives) stops holding backups back after this long.
constexpr float kRestoreWaitSeconds = 30.f;

// One kind of saved record in the archive, under its type's name.
struct RecordKind {
    const char* name;
    std::unique_ptr<E_SavedRecord> (*make)();
    // Points at the MyInitData field with this kind's shipped text, so layout() can read it inside
    // a loop.
    std::string MyInitData::*shipped;
};

template <class T>
std::unique_ptr<E_SavedRecord> make() {
    return std::make_unique<T>();
}

// The order matters: Layout::keys uses the same indexes, and IsFreshInstall takes index 0 as the
// progress record. The names are also the member names in the archive, so renaming one makes
// Restore refuse archives made before.
const std::array<RecordKind, 5> kRecords{{
    {"GameData", make<GameData>, &MyInitData::GameData},
    {"HeroData", make<HeroData>, &MyInitData::HeroData},
    {"ArcheryData", make<ArcheryData>, &MyInitData::ArcheryData},
    {"AchievementData", make<AchievementData>, &MyInitData::AchievementData},
    {"DailyGiftData", make<DailyGiftData>, &MyInitData::DailyGiftData},
}};

// Counters are optional in both directions: one missing from the store is left out of the archive,
// and one missing from the archive leaves the store's value alone.
const std::array<std::string_view, 2> kCounters{GameTool::kTotalVideoCount, GameTool::kStarPackage};

// Where the game keeps each record: the roster under its fixed key, the others under the key their
// shipped text names (as the first launch stores them). Read from the resources at each use.
struct Layout {
    std::array<std::string, kRecords.size()> keys;
    std::string shippedGame;  // the shipped progress record: a store holding it has no progress yet
};

// Each call loads the shipped data again, and one Backup calls this twice, through IsFreshInstall
// and MakeArchive.
Layout layout() {
    MyInitData shipped;
    shipped.loadFromResources();
    Layout out;
    for (size_t i = 0; i < kRecords.size(); ++i) {
        const RecordKind& kind = kRecords[i];
        if (std::string_view(kind.name) == "HeroData") {
            out.keys[i] = HeroData::rosterKey();
            continue;
        }
        auto record = kind.make();
        const std::string& text = shipped.*kind.shipped;
        // The record is a throwaway, filled only to learn its namePre. With an empty shipped text
        // it keeps the key it was constructed with.
        if (!text.empty()) record->overwriteFromText(text, nullptr);
        out.keys[i] = record->namePre;
    }
    out.shippedGame = shipped.GameData;
    return out;
}

// The message promises that nothing changed, so this may only be returned before Restore's first
// write to the store.
CloudArchive::Result refuse(CloudArchive::Outcome outcome, std::string why) {
    return {outcome, "cloud archive refused, nothing changed: " + std::move(why)};
}

}  // namespace

CloudArchive& CloudArchive::Instance() {
    if (!_instance) {
        auto* go = eng::GameObject::create(std::string(kObjectName));
        _instance = go->addComponent<CloudArchive>();
        // The object must outlive scene changes: an answer may arrive in a later scene, and
        // finishRestore itself loads one.
        eng::GameObject::dontDestroyOnLoad(go);
    }
    return *_instance;
}

void CloudArchive::onDestroy() {
    // Only the registered instance clears the reference, so destroying another copy of the
    // component leaves it in place.
    if (_instance.get() == this) _instance.reset();
}

std::string CloudArchive::MakeArchive() {
    nlohmann::ordered_json archive;
    archive["game"] = kGame;
    archive["version"] = kVersion;
    nlohmann::ordered_json& records = archive["records"] = nlohmann::ordered_json::object();
    const Layout where = layout();
    for (size_t i = 0; i < kRecords.size(); ++i) {
        std::string text = PlayerPrefs::getString(where.keys[i]);
        // All or nothing: one empty record makes the whole result empty, and Backup then sends
        // nothing, so a partial set never replaces a complete archive.
        if (text.empty()) return {};
        records[kRecords[i].name] = std::move(text);
    }
    nlohmann::ordered_json& counters = archive["counters"] = nlohmann::ordered_json::object();
    for (std::string_view key : kCounters)
        if (PlayerPrefs::hasKey(key)) counters[std::string(key)] = PlayerPrefs::getInt(key);
    // Writes compact JSON. The replace handler substitutes invalid UTF-8 bytes, where the default
    // handler would throw in the middle of a backup.
    return archive.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

CloudArchive::Result CloudArchive::Restore(std::string_view text) {
    if (text.empty()) return {Outcome::Empty, "the cloud holds no archive"};
    // Checked before parsing, so an oversized text costs no parse. The limit is inclusive: 65536
    // bytes pass, 65537 are refused.
    if (text.size() > kMaxArchiveBytes)
        return refuse(Outcome::TooLarge, std::to_string(text.size()) + " bytes, more than the " +
                                             std::to_string(kMaxArchiveBytes) +
                                             " an archive of this game can be");
    // With exceptions off, a syntax error yields a discarded value. That is not an object, so it
    // is refused by the same test as a valid array or number.
    const auto archive = nlohmann::json::parse(text, nullptr, false);
    if (!archive.is_object()) return refuse(Outcome::NotJson, "not a JSON object");
    const auto game = archive.find("game");
    if (game == archive.end() || !game->is_string() || game->get<std::string>() != kGame)
        return refuse(Outcome::Invalid, "not an archive of this game");
    const auto version = archive.find("version");
    // The version must be a JSON integer: "1" in quotes, 1.0 and 0 are all refused here, while 2
    // passes on to the newer-version check. That check comes before the records are looked at, so
    // a changed layout is reported as newer, not as broken.
    if (version == archive.end() || !version->is_number_integer() || version->get<long long>() < 1)
        return refuse(Outcome::Invalid, "no archive version");
    if (version->get<long long>() > kVersion)
        return refuse(Outcome::NewerVersion, "made by a newer version of the game (archive version " +
                                                 std::to_string(version->get<long long>()) +
                                                 ", this one reads " + std::to_string(kVersion) +
                                                 "); update the game to restore it");
    const auto records = archive.find("records");
    if (records == archive.end() || !records->is_object()) return refuse(Outcome::Invalid, "no records");

    // Every record must load as its own kind and name its own key before anything is written.
    std::vector<std::pair<std::string, std::string>> texts;
    const Layout where = layout();
    for (size_t i = 0; i < kRecords.size(); ++i) {
        const RecordKind& kind = kRecords[i];
        const auto member = records->find(kind.name);
        if (member == records->end() || !member->is_string())
            return refuse(Outcome::Invalid, std::string("record ") + kind.name + " is missing");
        const std::string& recordText = member->get_ref<const std::string&>();
        // This record serves only as a check. What gets stored later is the archive's own text,
        // not a rewritten form of it.
        auto record = kind.make();
        const std::string& key = where.keys[i];
        // The expected key is set before loading, so a difference afterwards can only come from
        // the archive's text.
        record->namePre = key;
        std::string error;
        if (!record->overwriteFromText(recordText, &error))
            return refuse(Outcome::Invalid,
                          std::string("record ") + kind.name + " is unreadable (" + error + ")");
        if (record->namePre != key)
            return refuse(Outcome::Invalid, std::string("record ") + kind.name + " names the key '" +
                                                record->namePre + "' instead of '" + key + "'");
        texts.emplace_back(key, recordText);
    }
    std::vector<std::pair<std::string_view, int>> counters;
    if (const auto found = archive.find("counters"); found != archive.end()) {
        if (!found->is_object()) return refuse(Outcome::Invalid, "counters are not an object");
        for (std::string_view key : kCounters) {
            const auto counter = found->find(std::string(key));
            if (counter == found->end()) continue;
            // The range check keeps the cast to int below lossless: 2147483647 is accepted, while
            // 2147483648, -1 and 3.0 refuse the whole archive.
            if (!counter->is_number_integer() || counter->get<long long>() < 0 ||
                counter->get<long long>() > std::numeric_limits<int>::max())
                return refuse(Outcome::Invalid, "counter " + std::string(key) + " is not a count");
            counters.emplace_back(key, static_cast<int>(counter->get<long long>()));
        }
    }

    // Writing starts here, with every refusal behind it. Any new check belongs above this line, or
    // a refused archive could leave the store half changed.
    for (const auto& [key, recordText] : texts) PlayerPrefs::setString(key, recordText);
    for (const auto& [key, value] : counters) PlayerPrefs::setInt(key, value);
    // Seeded: the next start loads the restored records instead of writing the shipped ones over them.
    PlayerPrefs::setInt(DataHolder::kInitKey, DataHolder::kInitDone);
    PlayerPrefs::save();
    return {Outcome::Restored, "restored " + std::to_string(texts.size()) + " records and " +
                                   std::to_string(counters.size()) + " counters from the cloud archive"};
}

bool CloudArchive::IsFreshInstall() {
    const Layout where = layout();
    const std::string& key = where.keys[0];
    // A damaged store is not a fresh one: its own backups come first.
    if (PlayerPrefs::wasSetAside(DataHolder::kInitKey) || PlayerPrefs::wasSetAside(key) ||
        PlayerPrefs::hasKey(key + std::string(E_SavedRecord::kBackupSuffix)))
        return false;
    // Every change of progress pays or grants something, and so saves the progress record.
    const std::string stored = PlayerPrefs::getString(key);
    // Empty means never seeded. Otherwise the comparison is exact, so a single changed character
    // in the stored progress record counts as the player's own progress.
    return stored.empty() || stored == where.shippedGame;
}

void CloudArchive::Backup() {
    if (restorePending_) {
        // The wait is only measured when a backup is attempted. If the request went out at 10 s, a
        // pause at 35 s sends nothing and one at 40 s ends the wait and goes on.
        if (eng::Time::unscaledTime() - restoreAskedAt_ < kRestoreWaitSeconds) return;
        restorePending_ = false;
        QC_LOG_WARN("Cloud archive: no answer to the restore request; backing up from now on");
    }
    // Nothing of the player's yet, and the cloud may hold the progress a restore is about to bring.
    if (IsFreshInstall()) return;
    std::string archive = MakeArchive();
    if (archive.empty()) return;
    if (archive.size() > kMaxArchiveBytes) {
        QC_LOG_ERROR("Cloud archive: {} bytes is more than an archive can be; not backed up", archive.size());
        return;
    }
    // The callback captures the size by value, since it may run after this function's locals are
    // gone.
    const size_t size = archive.size();
    SDKManager::Instance().SetGameArchive(std::string(kArchiveId), archive, [size](const std::string&) {
        QC_LOG_INFO("Cloud archive: backed up {} bytes", size);
    });
}

// The callback runs at once when the install is not fresh, otherwise after the answer has been
// handled. If no answer comes, or this object is destroyed first, it is not called.
void CloudArchive::RestoreFreshInstall(ResultCallback done) {
    if (!IsFreshInstall()) {
        if (done) done({Outcome::NotFresh, "this install holds progress of its own"});
        return;
    }
    // Set before the request goes out, so that an answer delivered during the call itself still
    // finds the flag set and clears it last.
    restorePending_ = true;
    restoreAskedAt_ = eng::Time::unscaledTime();
    // The Ref tests false once the component is destroyed, so a late answer does not touch a dead
    // object.
    eng::Ref<CloudArchive> self = this;
    SDKManager::Instance().GetGameArchive(std::string(kArchiveId),
                                          [self, done = std::move(done)](const std::string& archive) {
                                              if (self) self->finishRestore(archive, done);
                                          });
}

void CloudArchive::finishRestore(const std::string& archive, const ResultCallback& done) {
    // Cleared first, whatever the outcome, so that a refused or empty archive does not keep
    // backups waiting.
    restorePending_ = false;
    Result result;
    if (!IsFreshInstall()) {
        // Saved while the answer travelled: what the player just did wins over the cloud.
        result = {Outcome::NotFresh, "progress was saved before the cloud archive came; not restored"};
    } else {
        result = Restore(archive);
    }
    switch (result.outcome) {
        case Outcome::Restored:
            QC_LOG_INFO("Cloud archive: {}", result.message);
            ToastMgr::Show(std::string(kRestoredToast));
            // A game scene already built from the shipped records is built again from the restored ones;
            // its records take them at once, so no save before the reload can write the old ones back.
            if (DataHolder* holder = DataHolder::Instance()) {
                for (E_SavedRecord* record : std::initializer_list<E_SavedRecord*>{
                         &holder->gameData, &holder->heroData, &holder->archeryData, &holder->achievementData,
                         &holder->dailyGiftData})
                    record->readAndInsert();
                eng::SceneManager::loadScene(std::string(FirstIn::kGameScene));
            }
            break;
        // Both are ordinary results, so they are logged without troubling the player with a toast.
        case Outcome::Empty:
        case Outcome::NotFresh:
            QC_LOG_INFO("Cloud archive: {}", result.message);
            break;
        // Takes the outcomes made by refuse(): too large, not JSON, newer version and invalid.
        default:
            QC_LOG_ERROR("Cloud archive: {}", result.message);
            ToastMgr::Show(std::string(kRefusedToast));
            break;
    }
    // Called last, so the caller sees the store and the running records already updated and any
    // scene load already requested.
    if (done) done(result);
}

void CloudArchive::onApplicationPause(bool paused) {
    // Resuming also arrives here, with false, and sends nothing.
    if (paused) Backup();
}

void CloudArchive::onApplicationQuit() {
    Backup();
}
