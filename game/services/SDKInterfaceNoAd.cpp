/*
 * Serves a build without ads: most requests do nothing at all, and the queries return constants.
 * The two reward calls are the exception, because their callers wait for an outcome. Both raise
 * OnRewardVideo straight away, with "1" for an ordinary reward video and "0" for a hidden one.
 */
#include "game/services/SDKInterfaceNoAd.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

void SDKInterfaceNoAd::Login() {}
void SDKInterfaceNoAd::Logout() {}
// No result is raised, so a purchase asked for here never completes.
void SDKInterfaceNoAd::Pay(int32_t, const std::string&, const std::string&, const std::string&) {}
void SDKInterfaceNoAd::SetPropDeliveredComplete(const std::string&) {}
void SDKInterfaceNoAd::Gift(const std::string&) {}
void SDKInterfaceNoAd::ShowBanner(const std::string&) {}
void SDKInterfaceNoAd::HideBanner() {}
void SDKInterfaceNoAd::ShowSplash() {}
void SDKInterfaceNoAd::ShowInters() {}
void SDKInterfaceNoAd::ShowReward() {
    // The reward is given without a video. The handler is called first and the time scale is set
    // afterwards, so 1 is the value that stands when this returns, whatever the handler set during
    // the call. A game stopped for the video thus runs again.
    call(OnRewardVideo, std::string("1"));
    eng::Time::setTimeScale(1);
}
void SDKInterfaceNoAd::Exit() {}
void SDKInterfaceNoAd::queryGameData(const std::string&) {}
void SDKInterfaceNoAd::Openforum() {}
// The big native and interstitial flags say no, so callers that ask first skip the empty show
// calls.
bool SDKInterfaceNoAd::getBigNativeFlag() {
    return false;
}
bool SDKInterfaceNoAd::getIntersFlag() {
    return false;
}
// Yes, because ShowReward really does end with a reward here; a no would make callers that ask
// first withhold the offer.
bool SDKInterfaceNoAd::getVideoFlag() {
    return true;
}
void SDKInterfaceNoAd::showBigNative() {}
void SDKInterfaceNoAd::hideBigNative() {}
void SDKInterfaceNoAd::checkBigNative() {}
void SDKInterfaceNoAd::OpenMoreGame() {}
bool SDKInterfaceNoAd::isSupportExit() {
    return true;
}
void SDKInterfaceNoAd::UmCustomEvent(const std::string&) {}
bool SDKInterfaceNoAd::getNativeIntersFlag() {
    return false;
}
void SDKInterfaceNoAd::showNativeInters() {}
void SDKInterfaceNoAd::switchAccount() {}
void SDKInterfaceNoAd::setVibrator(int32_t) {}
void SDKInterfaceNoAd::UmRegisterEvent(const std::string&) {}
void SDKInterfaceNoAd::UmCustomEvents(const std::string&, const std::string&) {}
void SDKInterfaceNoAd::setGameArchive(const std::string&, const std::string&) {}
void SDKInterfaceNoAd::getGameArchive(const std::string&) {}
void SDKInterfaceNoAd::ClearGameArchive(const std::string&) {}
bool SDKInterfaceNoAd::getHiddenVideoFlag() {
    return true;
}
void SDKInterfaceNoAd::ShowHiddenVideo() {
    QC_LOG_INFO("No hidden videos on this build; the request ends as not watched");
    // The outcome is raised even though nothing is shown, so that a caller waiting on the handler
    // is released.
    call(OnRewardVideo, std::string("0"));
}
void SDKInterfaceNoAd::ShowFloatIcon(float, float) {}
void SDKInterfaceNoAd::HideFloatIcon() {}
void SDKInterfaceNoAd::CentermutualPush(int32_t) {}
void SDKInterfaceNoAd::getBlockedWords(const std::string&) {}
int32_t SDKInterfaceNoAd::requestChannelValue() {
    return 0;
}
void SDKInterfaceNoAd::ShowNativeLucency(float, float) {}
void SDKInterfaceNoAd::HideNativeLucency() {}
bool SDKInterfaceNoAd::getCustomSwitch() {
    return true;
}
