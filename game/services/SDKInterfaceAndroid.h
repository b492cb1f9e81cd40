#pragma once
// The Android bridge: requests go to the activity as coded messages ("ReciveMessageFromGame"), flags
// are direct queries, answers come back through U8SDKCallback. A call the activity raises on is
// logged and answered neutrally (false, 0, nothing).
#include <memory>
#include <string>
#include <string_view>

#include "game/services/NativeActivity.h"
#include "game/services/U8SDKInterface.h"

class SDKInterfaceAndroid final : public U8SDKInterface {
  public:
    // Takes the activity published at start-up. Without one every call is logged and answered
    // neutrally, so a build without its native layer still runs.
    SDKInterfaceAndroid();

    // The request codes of ReciveMessageFromGame.
    enum class SendAndroid : int32_t {
        InitSDK = 0,
        Login = 1,
        Pay = 2,
        ShowInterVideo = 3,
        BannerAD = 4,
        ShowRewardedVideo = 5,
        Gift = 6,
        payOK = 7,
        Exit = 8,
        ShowSplash = 11,
        queryGameData = 12,
        OpenMoment = 13,
        HideBanner = 14,
        getBigNativeFlag = 15,
        hideBigNative = 16,
        checkBigNative = 17,
        OpenMoreGame = 18,
        showBigNative = 19,
        UmCustomEvent = 20,
        UmCustomEvents = 21,
        switchAccount = 22,
        onLogout = 23,
        UmRegisterEvent = 24,
        setGameArchive = 25,
        getGameArchive = 26,
        showNativeInters = 27,
        setVibrator = 28,
        getBlockedWords = 30,
        ClearGameArchive = 31,
        showHiddenVideo = 32,
        ShowFloatIcon = 34,
        HideFloatIcon = 35,
        CentermutualPush = 37,
        ShowNativeLucency = 42,
        HideNativeLucency = 43,
    };

    // {"PosX":x,"PosY":y} with each float widened to double in %.15g, ".0" added when integral.
    static std::string PositionJson(float posx, float posy);
    // The same into `out`, reusing its room: the icon requests of every panel shown build no text anew.
    static void WritePositionJson(float posx, float posy, std::string& out);
    static std::string WidenedFloatText(float value);
    // {"Price":..,"ProductId":..,"ProductName":..,"ProductDesc":..}, members in that order.
    static std::string PayJson(int32_t Price, const std::string& ProductId, const std::string& ProductName,
                               const std::string& ProductDesc);

    void SendMessageToAndroid(SendAndroid Type, const std::string& msg);

    void Login() override;
    void Logout() override;
    void Pay(int32_t Price, const std::string& ProductId, const std::string& ProductName,
             const std::string& ProductDesc) override;
    void SetPropDeliveredComplete(const std::string& orderId) override;
    void Gift(const std::string& msg) override;
    void ShowBanner(const std::string& msg) override;
    void HideBanner() override;
    void ShowSplash() override;
    void ShowInters() override;
    void ShowReward() override;
    void Exit() override;
    void queryGameData(const std::string& Url) override;
    void Openforum() override;
    bool getBigNativeFlag() override;
    bool getIntersFlag() override;
    bool getVideoFlag() override;
    void showBigNative() override;
    void hideBigNative() override;
    void checkBigNative() override;
    void OpenMoreGame() override;
    bool isSupportExit() override;
    void UmCustomEvent(const std::string& eventName) override;
    bool getNativeIntersFlag() override;
    void showNativeInters() override;
    void switchAccount() override;
    void setVibrator(int32_t vibratorTime) override;
    void UmRegisterEvent(const std::string& eventName) override;
    void UmCustomEvents(const std::string& eventName, const std::string& str) override;
    void setGameArchive(const std::string& GameArchiveVersion, const std::string& data) override;
    void getGameArchive(const std::string& GameArchiveVersion) override;
    void ClearGameArchive(const std::string& gameArchiveVersion) override;
    bool getHiddenVideoFlag() override;
    void ShowHiddenVideo() override;
    void ShowFloatIcon(float posx, float posy) override;
    void HideFloatIcon() override;
    void CentermutualPush(int32_t valueType) override;
    void getBlockedWords(const std::string& words) override;
    int32_t requestChannelValue() override;
    void ShowNativeLucency(float posx, float posy) override;
    void HideNativeLucency() override;
    bool getCustomSwitch() override;

  private:
    bool queryBool(std::string_view method);

    std::shared_ptr<NativeActivity> jo;
    std::string message_;  // the last position request's text
};
