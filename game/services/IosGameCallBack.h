#pragma once
// Receives the iOS native layer's answers, addressed to the persistent object "OSEvent" by method
// name: login and logout (kept in the preference "Logo"), video reward, delivered goods, payment and
// Game Center results. Native input is untrusted: an argument longer than 64 KiB is dropped unread
// with one error line, as the Android receiver drops its over-long messages.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class IosGameCallBack final : public eng::Behaviour {
  public:
    static constexpr std::string_view kObjectName = "OSEvent";
    static constexpr std::string_view kLogoKey = "Logo";
    static constexpr int kLoggedIn = 100;
    static constexpr int kLoggedOut = 0;
    static constexpr size_t kMaxMessageBytes = 64 * 1024;

    std::function<void()> OnLoginSuccessful;
    std::function<void()> OnLoginFailed;

    // Creates the persistent receiver on first use.
    static IosGameCallBack& Instance();
    static bool IsLogin() { return true; }

    void LogoInCallBack(const std::string& msg);
    void LogoOutCallBack(const std::string& msg);
    void ShowVideoCallBack(const std::string& msg);
    void SendPropsCallBack(const std::string& msg);
    void PayCallBack(const std::string& msg);
    void GameCenterCallBack(const std::string& msg);

    bool onMessage(std::string_view method, const std::string& argument) override;

  private:
    static inline eng::Ref<IosGameCallBack> _instance;
};
