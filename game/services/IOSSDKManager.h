#pragma once
// The game's end of the iOS native layer, on the persistent object "IOSSDKManager". The native side
// lies outside the game: its operations do nothing here, its availability answers are false and its
// cloud read is empty.
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class IOSSDKManager final : public eng::Behaviour {
  public:
    static constexpr std::string_view kObjectName = "IOSSDKManager";

    // Creates the manager and the "OSEvent" receiver on first use.
    static IOSSDKManager& Instance();
    static bool HasInstance() { return instance.valid(); }

    void Login() {}
    void Logout() {}
    void ShowBanner() {}
    void HideBanner() {}
    void ShowSplash() {}
    void ShowInters() {}
    void ShowReward() {}
    void ShowBigNative() {}
    void HideBigNative() {}
    void OpenMoreGame() {}
    void OpenRate() {}
    bool IsIntersReady() const { return false; }
    bool IsRewardReady() const { return false; }
    void SetCloudValue(const std::string&, const std::string&) {}
    std::string GetCloudValue(const std::string&) const { return {}; }
    void Pay(const std::string& productId, const std::string& productName, const std::string& productDesc,
             int price, int buyNum);

  private:
    static inline eng::Ref<IOSSDKManager> instance;
};
