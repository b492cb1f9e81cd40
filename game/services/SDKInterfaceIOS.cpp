/*
 * Passes login, ad and more-games calls on to the IOSSDKManager singleton and answers the queries
 * with constants. Payments, archives, event reports and icon positions have empty bodies: they
 * neither log nor raise a result. Nothing here raises OnRewardVideo or OnPayResult, so a reward's
 * outcome has to come from the manager's side.
 */
#include "game/services/SDKInterfaceIOS.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "game/services/IOSSDKManager.h"

void SDKInterfaceIOS::Login() {
    IOSSDKManager::Instance().Login();
}
void SDKInterfaceIOS::Logout() {
    IOSSDKManager::Instance().Logout();
}
// Returns without raising OnPayResult, so a caller must not wait for an answer.
void SDKInterfaceIOS::Pay(int32_t, const std::string&, const std::string&, const std::string&) {}
void SDKInterfaceIOS::SetPropDeliveredComplete(const std::string&) {}
void SDKInterfaceIOS::Gift(const std::string&) {}
// The message is dropped: the manager's ShowBanner takes no text.
void SDKInterfaceIOS::ShowBanner(const std::string&) {
    IOSSDKManager::Instance().ShowBanner();
}
void SDKInterfaceIOS::HideBanner() {
    IOSSDKManager::Instance().HideBanner();
}
void SDKInterfaceIOS::ShowSplash() {
    IOSSDKManager::Instance().ShowSplash();
}
void SDKInterfaceIOS::ShowInters() {
    IOSSDKManager::Instance().ShowInters();
}
void SDKInterfaceIOS::ShowReward() {
    IOSSDKManager::Instance().ShowReward();
}
void SDKInterfaceIOS::Exit() {
    QC_LOG_INFO("退出");
    // Ends the application through the engine, where the Android bridge only sends the activity a
    // request.
    eng::Application::quit();
}
void SDKInterfaceIOS::queryGameData(const std::string&) {}
void SDKInterfaceIOS::Openforum() {
    IOSSDKManager::Instance();
}
// Answers no, but showBigNative doesn't consult this flag and still forwards to the manager. The
// check is up to the caller.
bool SDKInterfaceIOS::getBigNativeFlag() {
    QC_LOG_INFO("判断是否有原生贴片");
    return false;
}
bool SDKInterfaceIOS::getIntersFlag() {
    return false;
}
// A constant no, independent of ShowReward, which forwards whenever it is called.
bool SDKInterfaceIOS::getVideoFlag() {
    return false;
}
void SDKInterfaceIOS::showBigNative() {
    IOSSDKManager::Instance().ShowBigNative();
}
void SDKInterfaceIOS::hideBigNative() {
    IOSSDKManager::Instance().HideBigNative();
}
void SDKInterfaceIOS::checkBigNative() {
    IOSSDKManager::Instance();
}
void SDKInterfaceIOS::OpenMoreGame() {
    IOSSDKManager::Instance().OpenMoreGame();
}
bool SDKInterfaceIOS::isSupportExit() {
    return true;
}
void SDKInterfaceIOS::UmCustomEvent(const std::string&) {}
bool SDKInterfaceIOS::getNativeIntersFlag() {
    return true;
}
void SDKInterfaceIOS::showNativeInters() {
    IOSSDKManager::Instance();
}
void SDKInterfaceIOS::switchAccount() {
    IOSSDKManager::Instance();
}
void SDKInterfaceIOS::setVibrator(int32_t) {}
void SDKInterfaceIOS::UmRegisterEvent(const std::string&) {}
void SDKInterfaceIOS::UmCustomEvents(const std::string&, const std::string&) {}
void SDKInterfaceIOS::setGameArchive(const std::string&, const std::string&) {}
void SDKInterfaceIOS::getGameArchive(const std::string&) {}
void SDKInterfaceIOS::ClearGameArchive(const std::string&) {}
bool SDKInterfaceIOS::getHiddenVideoFlag() {
    return true;
}
void SDKInterfaceIOS::ShowHiddenVideo() {
    // Hidden and ordinary reward videos are one and the same request to the manager, which can't
    // tell them apart.
    IOSSDKManager::Instance().ShowReward();
}
void SDKInterfaceIOS::ShowFloatIcon(float, float) {}
void SDKInterfaceIOS::HideFloatIcon() {}
void SDKInterfaceIOS::CentermutualPush(int32_t) {
    IOSSDKManager::Instance();
}
void SDKInterfaceIOS::getBlockedWords(const std::string&) {}
// A constant 0; the manager is not asked.
int32_t SDKInterfaceIOS::requestChannelValue() {
    return 0;
}
void SDKInterfaceIOS::ShowNativeLucency(float, float) {}
void SDKInterfaceIOS::HideNativeLucency() {}
bool SDKInterfaceIOS::getCustomSwitch() {
    return true;
}
