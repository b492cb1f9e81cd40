#pragma once
// The channel back-end: every ad, account, payment and archive request of the game goes through one
// of its implementations, and every answer comes back through one of its result slots. A slot holds
// one handler; assigning a new one replaces the old, so only the latest requester of a kind hears
// the answer.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/services/AdParams.h"

class U8SDKInterface {
  public:
    // Which implementation Instance() builds.
    enum class Backend { Android, Test, NoAd, Ios };

    using CodeHandler = std::function<void(const std::string& code)>;
    using TextHandler = std::function<void(const std::string& msg)>;
    using Notice = std::function<void()>;
    using RedeemHandler =
        std::function<void(int32_t propNumber, const std::string& propType, const std::string& msg)>;
    using PayHandler =
        std::function<void(int32_t code, const std::string& productId, const std::string& orderId)>;
    using BlockedWordsHandler = std::function<void(bool reqSuccess, bool isContain)>;
    using AdHandler = std::function<void(const AdParams& params)>;

    CodeHandler OnIntersClose;
    CodeHandler OnRewardVideo;
    RedeemHandler OnRedeemResult;
    Notice OnInitSDKSuccessful;
    Notice OnInitSDKFail;
    Notice OnLoginSuccess;
    Notice OnLoginFail;
    Notice OnLoginOut;
    Notice OnSwitchAccount;
    PayHandler OnPayResult;
    TextHandler OnResourceResult;
    TextHandler OnGameArchiveResult;
    BlockedWordsHandler OnBlockedWordsResult;
    AdHandler OnVideoResult;
    AdHandler OnSplashResult;
    AdHandler OnBannerResult;
    AdHandler OnIntersResult;
    AdHandler OnNativeResult;
    AdHandler OnFloatIconResult;

    virtual ~U8SDKInterface() = default;

    // Built on first access: the chosen back-end, else the test back-end on test builds and the
    // Android bridge on every other build.
    static U8SDKInterface& Instance();
    // Chooses the back-end the next Instance() builds and drops the current one (start-up and tests).
    static void UseBackend(std::optional<Backend> backend);
    static std::optional<Backend> ChosenBackend();
    static bool HasInstance();

    virtual void Login() = 0;
    virtual void Logout() = 0;
    virtual void Pay(int32_t Price, const std::string& ProductId, const std::string& ProductName,
                     const std::string& ProductDesc) = 0;
    virtual void SetPropDeliveredComplete(const std::string& orderId) = 0;
    virtual void Gift(const std::string& msg) = 0;
    virtual void ShowBanner(const std::string& msg) = 0;
    virtual void HideBanner() = 0;
    virtual void ShowSplash() = 0;
    virtual void ShowInters() = 0;
    virtual void ShowReward() = 0;
    virtual void Exit() = 0;
    virtual void queryGameData(const std::string& Url) = 0;
    virtual void Openforum() = 0;
    virtual bool getBigNativeFlag() = 0;
    virtual bool getIntersFlag() = 0;
    virtual bool getVideoFlag() = 0;
    virtual void showBigNative() = 0;
    virtual void hideBigNative() = 0;
    virtual void checkBigNative() = 0;
    virtual void OpenMoreGame() = 0;
    virtual bool isSupportExit() = 0;
    virtual void UmCustomEvent(const std::string& eventName) = 0;
    virtual bool getNativeIntersFlag() = 0;
    virtual void showNativeInters() = 0;
    virtual void switchAccount() = 0;
    virtual void setVibrator(int32_t vibratorTime) = 0;
    virtual void UmRegisterEvent(const std::string& eventName) = 0;
    virtual void UmCustomEvents(const std::string& eventName, const std::string& str) = 0;
    virtual void setGameArchive(const std::string& GameArchiveVersion, const std::string& data) = 0;
    virtual void getGameArchive(const std::string& GameArchiveVersion) = 0;
    virtual void ClearGameArchive(const std::string& gameArchiveVersion) = 0;
    virtual bool getHiddenVideoFlag() = 0;
    virtual void ShowHiddenVideo() = 0;
    virtual void ShowFloatIcon(float posx, float posy) = 0;
    virtual void HideFloatIcon() = 0;
    virtual void CentermutualPush(int32_t valueType) = 0;
    virtual void getBlockedWords(const std::string& words) = 0;
    virtual int32_t requestChannelValue() = 0;
    virtual void ShowNativeLucency(float posx, float posy) = 0;
    virtual void HideNativeLucency() = 0;
    virtual bool getCustomSwitch() = 0;

    // Slot calls for the back-ends and the receiver. The handler is copied first, so a handler that
    // makes a new request of its own kind (and so replaces itself) finishes safely; an empty slot
    // drops the result.
    template <class Slot, class... Args>
    static void call(const Slot& slot, const Args&... args) {
        if (!slot) return;
        Slot handler = slot;
        handler(args...);
    }

  private:
    static inline std::unique_ptr<U8SDKInterface> _instance;
    static inline std::optional<Backend> chosen_;
};
