/*
 * Answers SDK calls inside the game itself, with no native layer. Calls that would bring up or
 * hide an ad are mostly turned into client events through send and sendPosition, for whatever
 * listens on the EventManager bus. Payment and a reward video with no listener report their
 * results through the inherited call helper. The remaining requests only write a log line, and the
 * queries return constants. The class keeps no state of its own; the login mark is set on
 * U8SDKCallback.
 */
#include "game/services/SDKInterfaceDefault.h"

#include <array>

#include "engine/core/Log.h"
#include "game/framework/EventManager.h"
#include "game/services/U8SDKCallback.h"

namespace {

void send(ClientEventType type) {
    GlobalObject<EventManager>::Instance().DispatchClientEvent(type);
}

// Listeners get two parameters in a fixed order, x first and y second. The array is a local and
// ends with this function.
void sendPosition(ClientEventType type, float x, float y) {
    const std::array<ClientEventParam, 2> position{x, y};
    GlobalObject<EventManager>::Instance().DispatchClientEvent(type, position);
}

}  // namespace

void SDKInterfaceDefault::Login() {
    // Login succeeds at once, with no dialog and no result callback. The flag is static, so it
    // holds for the whole game, and Logout here does not clear it.
    U8SDKCallback::IsLogin = true;
    QC_LOG_INFO("登录");
}
void SDKInterfaceDefault::Logout() {
    QC_LOG_INFO("登出");
}
void SDKInterfaceDefault::Pay(int32_t Price, const std::string& ProductId, const std::string& ProductName,
                              const std::string& ProductDesc) {
    QC_LOG_INFO("支付==价格{} 产品Id:{} 产品名称:{} 产品描述：{}", Price, ProductId, ProductName,
                ProductDesc);
    // The result is raised from within Pay, so the caller should be ready for it before asking.
    // The handler gets the product id it asked for and the fixed text "testid"; price, name and
    // description only reach the log.
    call(OnPayResult, 0, ProductId, std::string("testid"));
}
void SDKInterfaceDefault::SetPropDeliveredComplete(const std::string& orderId) {
    QC_LOG_INFO("分发道具完成：{}", orderId);
}
void SDKInterfaceDefault::Gift(const std::string& msg) {
    QC_LOG_INFO("兑换礼品：{}", msg);
}
void SDKInterfaceDefault::ShowBanner(const std::string& msg) {
    QC_LOG_INFO("显示Banner:{}", msg);
    // The banner text is not passed on with the event; only the log shows it.
    send(ClientEventType::OpenBanner);
}
void SDKInterfaceDefault::HideBanner() {
    QC_LOG_INFO("隐藏 HideBanner");
    send(ClientEventType::HiddenBanner);
}
void SDKInterfaceDefault::ShowSplash() {
    QC_LOG_INFO("显示闪屏");
}
void SDKInterfaceDefault::ShowInters() {
    QC_LOG_INFO("显示插屏视频");
    send(ClientEventType::OpenInters);
}
void SDKInterfaceDefault::ShowReward() {
    QC_LOG_INFO("显示激励视频");
    auto& bus = GlobalObject<EventManager>::Instance();
    // Without its placeholder nothing could ever close the video; it ends as not watched instead of
    // leaving the game frozen.
    if (bus.ListenerCount(ClientEventType::OpenRewardVideo) == 0) {
        QC_LOG_ERROR("No reward placeholder is listening; the video counts as not watched");
        call(OnRewardVideo, std::string("0"));
        return;
    }
    bus.DispatchClientEvent(ClientEventType::OpenRewardVideo);
}
void SDKInterfaceDefault::Exit() {
    QC_LOG_INFO("退出");
}
void SDKInterfaceDefault::queryGameData(const std::string& Url) {
    QC_LOG_INFO("查询游戏数据：{}", Url);
}
void SDKInterfaceDefault::Openforum() {
    QC_LOG_INFO("打开论坛");
}
// Availability is a constant yes, so callers that ask first always go on to the show call and its
// path can be tried out.
bool SDKInterfaceDefault::getBigNativeFlag() {
    return true;
}
bool SDKInterfaceDefault::getIntersFlag() {
    return true;
}
bool SDKInterfaceDefault::getVideoFlag() {
    return true;
}
void SDKInterfaceDefault::showBigNative() {
    QC_LOG_INFO("显示原生大图 showBigNative");
    // Paired with the event in hideBigNative: one opens the placeholder, the other closes it.
    send(ClientEventType::OpenBigNative);
}
void SDKInterfaceDefault::hideBigNative() {
    QC_LOG_INFO("关闭原生大图");
    send(ClientEventType::HidenBigNative);
}
void SDKInterfaceDefault::checkBigNative() {
    QC_LOG_INFO("checkBigNative");
}
void SDKInterfaceDefault::OpenMoreGame() {
    QC_LOG_INFO("打开更多游戏");
}
bool SDKInterfaceDefault::isSupportExit() {
    return true;
}
void SDKInterfaceDefault::UmCustomEvent(const std::string& eventName) {
    QC_LOG_INFO("打点事件名：{}", eventName);
}
bool SDKInterfaceDefault::getNativeIntersFlag() {
    return true;
}
void SDKInterfaceDefault::showNativeInters() {
    QC_LOG_INFO("显示原生大图 showNativeInters");
}
void SDKInterfaceDefault::switchAccount() {
    QC_LOG_INFO("切换账号");
}
void SDKInterfaceDefault::setVibrator(int32_t vibratorTime) {
    QC_LOG_INFO("震动：{}", vibratorTime);
}
void SDKInterfaceDefault::UmRegisterEvent(const std::string& eventName) {
    QC_LOG_INFO("注册事件：{}", eventName);
}
void SDKInterfaceDefault::UmCustomEvents(const std::string& eventName, const std::string& str) {
    QC_LOG_INFO("打点事件：{} {}", eventName, str);
}
void SDKInterfaceDefault::setGameArchive(const std::string& GameArchiveVersion, const std::string& data) {
    QC_LOG_INFO("设置游戏数据：{} {}", GameArchiveVersion, data);
}
void SDKInterfaceDefault::getGameArchive(const std::string& GameArchiveVersion) {
    QC_LOG_INFO("获取游戏存档：{}", GameArchiveVersion);
}
void SDKInterfaceDefault::ClearGameArchive(const std::string&) {
    QC_LOG_INFO("ClearGameArchive");
}
bool SDKInterfaceDefault::getHiddenVideoFlag() {
    return true;
}
void SDKInterfaceDefault::ShowHiddenVideo() {
    QC_LOG_INFO("显示隐藏激励视频");
    auto& bus = GlobalObject<EventManager>::Instance();
    // Same check and same event as ShowReward, so a listener can't tell a hidden video from an
    // ordinary one by the event. Only the log texts differ.
    if (bus.ListenerCount(ClientEventType::OpenRewardVideo) == 0) {
        QC_LOG_ERROR("No reward placeholder is listening; the hidden video counts as not watched");
        call(OnRewardVideo, std::string("0"));
        return;
    }
    bus.DispatchClientEvent(ClientEventType::OpenRewardVideo);
}
void SDKInterfaceDefault::ShowFloatIcon(float posx, float posy) {
    QC_LOG_INFO("显示悬浮窗");
    // Unlike the Android bridge, the position goes out as two plain floats and no JSON is built.
    sendPosition(ClientEventType::OpenIcon, posx, posy);
}
void SDKInterfaceDefault::HideFloatIcon() {
    QC_LOG_INFO("隐藏悬浮窗");
    send(ClientEventType::HiddenIcon);
}
void SDKInterfaceDefault::CentermutualPush(int32_t) {
    QC_LOG_INFO("CentermutualPush");
}
void SDKInterfaceDefault::getBlockedWords(const std::string& words) {
    QC_LOG_INFO("getBlockedWords:{}", words);
}
// A constant 0, the same value the Android bridge falls back to when it can't ask.
int32_t SDKInterfaceDefault::requestChannelValue() {
    return 0;
}
void SDKInterfaceDefault::ShowNativeLucency(float posx, float posy) {
    // Raises its event without a log line, unlike ShowFloatIcon, so a missing icon won't show up
    // in the log.
    sendPosition(ClientEventType::ShowNativeLucency, posx, posy);
}
void SDKInterfaceDefault::HideNativeLucency() {
    send(ClientEventType::HiddenNativeLucency);
}
bool SDKInterfaceDefault::getCustomSwitch() {
    return true;
}
