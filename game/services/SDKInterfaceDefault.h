/*
 * Declares a back-end that overrides the U8SDKInterface calls and adds no public methods or fields
 * of its own. Whatever must outlast a call therefore lives elsewhere: in the callback class, on
 * the event bus or in the listeners. Code holding a U8SDKInterface can use it in place of a
 * platform back-end.
 */
#pragma once
// The test back-end: logs every call, answers every availability query with yes, pays at once, and
// stands in for ads with placeholder canvases raised over the client event bus; the reward outcome
// comes from the reward placeholder's close button.
#include "game/services/U8SDKInterface.h"

// final, so the behaviour can't be altered by deriving; a different back-end derives from
// U8SDKInterface instead.
class SDKInterfaceDefault final : public U8SDKInterface {
  public:
    void Login() override;
    void Logout() override;
    // Raises OnPayResult before returning, so set the handler first.
    void Pay(int32_t Price, const std::string& ProductId, const std::string& ProductName,
             const std::string& ProductDesc) override;
    void SetPropDeliveredComplete(const std::string& orderId) override;
    void Gift(const std::string& msg) override;
    void ShowBanner(const std::string& msg) override;
    void HideBanner() override;
    void ShowSplash() override;
    void ShowInters() override;
    // The outcome is raised before this returns only if no placeholder listens; otherwise it comes
    // later, after the player closes the placeholder.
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
    // Shares the event and the outcome handler of ShowReward, so the two should not be running at
    // once.
    void ShowHiddenVideo() override;
    void ShowFloatIcon(float posx, float posy) override;
    void HideFloatIcon() override;
    void CentermutualPush(int32_t valueType) override;
    void getBlockedWords(const std::string& words) override;
    // Returns 0 on every call.
    int32_t requestChannelValue() override;
    void ShowNativeLucency(float posx, float posy) override;
    void HideNativeLucency() override;
    bool getCustomSwitch() override;
};
