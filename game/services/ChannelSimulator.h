#pragma once
// The desktop stand-in for the channel SDK's native layer: it answers every request and query the
// game relies on (login, payments, ads and their life cycle, videos with their outcome, the cloud
// archive, blocked words, exit) the way a device would, through "ZunReceive" on the main thread.
// Ads, network, the video outcome and its length, and the login result are settings, so every flow
// (offline, no ad, video not finished, login refused) can be tried on the desktop. It stands in the
// frames of every match on the sim back-end, so requests and answers reuse their texts' room.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "game/services/NativeActivity.h"
#include "game/services/NativeMessageReader.h"

class ChannelSimulator final : public NativeActivity {
  public:
    struct Settings {
        bool adsAvailable = true;
        eng::NetworkReachability network = eng::NetworkReachability::ReachableViaLocalAreaNetwork;
        std::string videoOutcome = "1";  // "1" watched to the end, "0" closed early
        float videoSeconds = 1.0f;       // real seconds a video or an interstitial stays up
        bool loginSucceeds = true;
        std::vector<std::string> blockedWords{"外挂", "cheat"};
        // Where the cloud archive is kept between runs, as the channel's servers would keep it; empty
        // keeps it for the run only.
        std::filesystem::path archiveFile;
    };

    // Applies the network setting and reports the SDK as initialised.
    explicit ChannelSimulator(Settings settings);
    ChannelSimulator() : ChannelSimulator(Settings{}) {}

    bool ReciveMessageFromGame(int32_t code, const std::string& msg, std::string& error) override;
    bool queryBool(std::string_view method, bool& out, std::string& error) override;
    bool queryInt(std::string_view method, int32_t& out, std::string& error) override;

    const Settings& settings() const { return settings_; }
    // Takes effect for the next request; the network also changes the engine's reachability.
    void setSettings(Settings settings);

    // The latest requests, oldest first (a short history for checks and the log).
    std::span<const std::pair<int32_t, std::string>> received() const { return {history_.data(), heard_}; }
    static constexpr size_t kHistory = 64;

  private:
    bool online() const;
    bool adsReady() const { return settings_.adsAvailable && online(); }
    void note(int32_t code, const std::string& msg);
    // Sends {"type":type,"msg":msg} to the receiver, after `delay` real seconds when positive.
    void answer(int32_t type, std::string_view msg, float delay = 0);
    void adResult(int32_t adType, int32_t adStatus, float delay = 0);
    void playVideo(int32_t adType);
    void pay(const std::string& msg);
    void archiveAnswer(std::string_view data);
    void loadArchives();
    void storeArchives() const;

    Settings settings_;
    // A ring kept in order: full, it turns by one and the oldest entry's room takes the new request.
    std::vector<std::pair<int32_t, std::string>> history_;
    size_t heard_ = 0;
    std::string payload_;  // the answer's msg while it is written
    NativeMessageReader reader_;
    std::map<std::string, std::string> archives_;
    int orders_ = 0;
};
