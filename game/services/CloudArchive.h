#pragma once
// The optional cloud backup of the player's progress through the channel SDK's game archive. A backup
// sends the saved records (as the store holds them, so only saved progress) and two lifetime counters
// in one versioned JSON text; it goes up whenever the application is paused or closed. A fresh install
// asks for the archive at start-up and restores it, but only after the whole text has been checked: a
// text that is too large, not JSON, from a newer version of the game or with any record that does not
// load changes nothing, with a clear log line and a toast. An install that already holds progress is
// never overwritten from the cloud.
//
//   {"game":"QuiverClash","version":1,"records":{"GameData":"<text>",...},"counters":{"TotalVideoCount":n,...}}
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class CloudArchive final : public eng::Behaviour {
  public:
    static constexpr std::string_view kObjectName = "CloudArchive";
    // The archive slot of the channel SDK; the format's own version is inside the text.
    static constexpr std::string_view kArchiveId = "1";
    static constexpr std::string_view kGame = "QuiverClash";
    static constexpr int kVersion = 1;
    // Far above the game's records (about 8 KB), far below what a channel's archive service takes.
    static constexpr size_t kMaxArchiveBytes = 64 * 1024;
    static constexpr std::string_view kRestoredToast = "已从云端恢复存档";
    static constexpr std::string_view kRefusedToast = "云端存档无法使用，本机存档未改动";

    enum class Outcome { Restored, Empty, TooLarge, NotJson, NewerVersion, Invalid, NotFresh };
    struct Result {
        Outcome outcome = Outcome::Empty;
        std::string message;  // what happened, for the log and the caller
    };
    using ResultCallback = std::function<void(const Result&)>;

    // The persistent "CloudArchive" object, created on first use.
    static CloudArchive& Instance();
    static bool HasInstance() { return _instance.valid(); }

    // The archive text of what the store holds now; empty when the store holds no records yet.
    static std::string MakeArchive();
    // Checks the whole text and only then writes its records and counters to the store (one flush).
    static Result Restore(std::string_view archive);
    // True while the store holds no progress of its own: never seeded, or seeded and not saved since.
    static bool IsFreshInstall();

    // Sends the store's records to the cloud; nothing while a restore is waiting for its answer.
    void Backup();
    // On a fresh install: asks for the archive and restores it when it checks out; a game scene that
    // is already running is reloaded from the restored records.
    void RestoreFreshInstall(ResultCallback done = {});
    bool restorePending() const { return restorePending_; }

    void onDestroy() override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;

  private:
    void finishRestore(const std::string& archive, const ResultCallback& done);

    bool restorePending_ = false;
    float restoreAskedAt_ = 0;  // unscaled seconds
    static inline eng::Ref<CloudArchive> _instance;
};
