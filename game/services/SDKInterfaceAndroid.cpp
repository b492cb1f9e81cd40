/*
 * Carries the game's SDK calls over to the Android activity held in jo. Void calls become a
 * numeric code plus one text and leave through SendMessageToAndroid; the yes/no questions go
 * through queryBool, and the channel value has its own integer query. Calls with several values
 * first pack them into that single text, as JSON or with a separator. jo is taken once, in the
 * constructor, and is tested before each use, so an object built before the activity was published
 * stays without one.
 */
#include "game/services/SDKInterfaceAndroid.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace {
// The float widened to double in %.15g, ".0" added when integral; the length written.
size_t widened(float value, char (&out)[32]) {
    // Fifteen significant digits of the widened double show the float's own rounding: 0.1f becomes
    // 0.100000001490116, not 0.1. A value such as 0.5f, exact in binary, stays 0.5.
    int n = std::snprintf(out, sizeof out, "%.15g", static_cast<double>(value));
    // snprintf returns the length it wanted, which can exceed what fits, so the count is capped at
    // 31, the room left beside the terminator. A negative return means an error and counts as no
    // text.
    size_t len = n < 0 ? 0 : std::min(static_cast<size_t>(n), sizeof out - 1);
    // A point or an exponent already marks the text as a real number, and the 'n' catches "nan"
    // and "inf", which must not get a suffix. So 3 becomes 3.0, while 0.5 and 1e+20 style texts
    // stay as they are. The length test keeps room for two characters and the terminator.
    if (!std::strpbrk(out, ".eEn") && len + 2 < sizeof out) {
        out[len++] = '.';
        out[len++] = '0';
        out[len] = '\0';
    }
    return len;
}
}  // namespace

SDKInterfaceAndroid::SDKInterfaceAndroid() : jo(NativeActivity::current()) {
    if (!jo) QC_LOG_ERROR("U8SDK: no native activity is published; channel requests go nowhere");
    // Two numbers of at most 31 characters plus 17 of fixed JSON text make 79, so a position
    // request fits without growing the string.
    message_.reserve(96);
}

std::string SDKInterfaceAndroid::WidenedFloatText(float value) {
    char buffer[32];
    // Both arguments are evaluated before the constructor reads the buffer, so widened has filled
    // it by then. Passing the length avoids a second scan for the terminator.
    return std::string(buffer, widened(value, buffer));
}

// Builds a fresh string for callers that keep the text; the icon requests use WritePositionJson
// with message_ instead.
std::string SDKInterfaceAndroid::PositionJson(float posx, float posy) {
    std::string out;
    WritePositionJson(posx, posy, out);
    return out;
}

void SDKInterfaceAndroid::WritePositionJson(float posx, float posy, std::string& out) {
    char x[32], y[32];
    // Both numbers are formatted on the stack first, so the output is then put together by plain
    // appends of known length. For 1 and 0.5 the result is {"PosX":1.0,"PosY":0.5}.
    const size_t nx = widened(posx, x), ny = widened(posy, y);
    // assign replaces whatever the string held before, so one string can serve request after
    // request; append here would pile them up.
    out.assign("{\"PosX\":");
    out.append(x, nx);
    out.append(",\"PosY\":");
    out.append(y, ny);
    out.push_back('}');
}

std::string SDKInterfaceAndroid::PayJson(int32_t Price, const std::string& ProductId,
                                         const std::string& ProductName, const std::string& ProductDesc) {
    // ordered_json keeps members in the order they are inserted, while the default json type sorts
    // them by key. The order of the assignments below is therefore the order in the text, and
    // moving one changes the message.
    nlohmann::ordered_json j;
    j["Price"] = Price;
    j["ProductId"] = ProductId;
    j["ProductName"] = ProductName;
    j["ProductDesc"] = ProductDesc;
    // Invalid UTF-8 in a product text is replaced rather than aborting the request.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// The one way out for requests. Failure is logged and not returned, so callers can't tell a
// delivered request from a dropped one. The enum is cast to its number because that is what the
// activity receives, and the log shows the same number.
void SDKInterfaceAndroid::SendMessageToAndroid(SendAndroid Type, const std::string& msg) {
    if (!jo) {
        QC_LOG_ERROR("U8SDK: request {} dropped, no native activity", static_cast<int32_t>(Type));
        return;
    }
    std::string error;
    if (!jo->ReciveMessageFromGame(static_cast<int32_t>(Type), msg, error))
        QC_LOG_ERROR("U8SDK: ReciveMessageFromGame({}) failed: {}", static_cast<int32_t>(Type), error);
}

// False can mean three things: the activity said no, there is no activity, or the query failed.
// Only the failed query is logged here; the missing activity was already reported by the
// constructor.
bool SDKInterfaceAndroid::queryBool(std::string_view method) {
    if (!jo) return false;
    bool value = false;
    std::string error;
    if (!jo->queryBool(method, value, error)) {
        QC_LOG_ERROR("U8SDK: {} failed: {}", method, error);
        return false;
    }
    return value;
}

// Requests without data send an empty text; the code alone says what is wanted.
void SDKInterfaceAndroid::Login() {
    SendMessageToAndroid(SendAndroid::Login, "");
}
void SDKInterfaceAndroid::Logout() {
    SendMessageToAndroid(SendAndroid::onLogout, "");
}
void SDKInterfaceAndroid::Pay(int32_t Price, const std::string& ProductId, const std::string& ProductName,
                              const std::string& ProductDesc) {
    SendMessageToAndroid(SendAndroid::Pay, PayJson(Price, ProductId, ProductName, ProductDesc));
}
// The order id travels bare as the message text, not wrapped in JSON as in Pay.
void SDKInterfaceAndroid::SetPropDeliveredComplete(const std::string& orderId) {
    SendMessageToAndroid(SendAndroid::payOK, orderId);
}
void SDKInterfaceAndroid::Gift(const std::string& msg) {
    SendMessageToAndroid(SendAndroid::Gift, msg);
}
void SDKInterfaceAndroid::ShowBanner(const std::string& msg) {
    SendMessageToAndroid(SendAndroid::BannerAD, msg);
}
void SDKInterfaceAndroid::HideBanner() {
    SendMessageToAndroid(SendAndroid::HideBanner, "");
}
void SDKInterfaceAndroid::ShowSplash() {
    SendMessageToAndroid(SendAndroid::ShowSplash, "");
}
void SDKInterfaceAndroid::ShowInters() {
    SendMessageToAndroid(SendAndroid::ShowInterVideo, "");
}
void SDKInterfaceAndroid::ShowReward() {
    SendMessageToAndroid(SendAndroid::ShowRewardedVideo, "");
}
void SDKInterfaceAndroid::Exit() {
    SendMessageToAndroid(SendAndroid::Exit, "");
}
void SDKInterfaceAndroid::queryGameData(const std::string& Url) {
    SendMessageToAndroid(SendAndroid::queryGameData, Url);
}
void SDKInterfaceAndroid::Openforum() {
    SendMessageToAndroid(SendAndroid::OpenMoment, "");
}
// Asked directly because the caller needs the answer as a return value, which a message can't
// give.
bool SDKInterfaceAndroid::getBigNativeFlag() {
    return queryBool(NativeActivity::kGetBigNativeFlag);
}
bool SDKInterfaceAndroid::getIntersFlag() {
    return queryBool(NativeActivity::kGetIntersFlag);
}
bool SDKInterfaceAndroid::getVideoFlag() {
    return queryBool(NativeActivity::kGetVideoFlag);
}
void SDKInterfaceAndroid::showBigNative() {
    SendMessageToAndroid(SendAndroid::showBigNative, "");
}
void SDKInterfaceAndroid::hideBigNative() {
    SendMessageToAndroid(SendAndroid::hideBigNative, "");
}
void SDKInterfaceAndroid::checkBigNative() {
    SendMessageToAndroid(SendAndroid::checkBigNative, "");
}
void SDKInterfaceAndroid::OpenMoreGame() {
    SendMessageToAndroid(SendAndroid::OpenMoreGame, "");
}
bool SDKInterfaceAndroid::isSupportExit() {
    return queryBool(NativeActivity::kIsSupportExit);
}
void SDKInterfaceAndroid::UmCustomEvent(const std::string& eventName) {
    SendMessageToAndroid(SendAndroid::UmCustomEvent, eventName);
}
bool SDKInterfaceAndroid::getNativeIntersFlag() {
    return queryBool(NativeActivity::kGetNativeIntersFlag);
}
void SDKInterfaceAndroid::showNativeInters() {
    SendMessageToAndroid(SendAndroid::showNativeInters, "");
}
void SDKInterfaceAndroid::switchAccount() {
    SendMessageToAndroid(SendAndroid::switchAccount, "");
}
// A message carries only text, so the number is sent in decimal: 50 goes out as "50".
void SDKInterfaceAndroid::setVibrator(int32_t vibratorTime) {
    SendMessageToAndroid(SendAndroid::setVibrator, std::to_string(vibratorTime));
}
void SDKInterfaceAndroid::UmRegisterEvent(const std::string& eventName) {
    SendMessageToAndroid(SendAndroid::UmRegisterEvent, eventName);
}
void SDKInterfaceAndroid::UmCustomEvents(const std::string& eventName, const std::string& str) {
    // The native layer reads both under the single-event code, name and text one space apart.
    SendMessageToAndroid(SendAndroid::UmCustomEvent, eventName + " " + str);
}
// Version and data share the one text with an underscore between them: version "2" with data "abc"
// is sent as "2_abc".
void SDKInterfaceAndroid::setGameArchive(const std::string& GameArchiveVersion, const std::string& data) {
    SendMessageToAndroid(SendAndroid::setGameArchive, GameArchiveVersion + "_" + data);
}
void SDKInterfaceAndroid::getGameArchive(const std::string& GameArchiveVersion) {
    SendMessageToAndroid(SendAndroid::getGameArchive, GameArchiveVersion);
}
void SDKInterfaceAndroid::ClearGameArchive(const std::string& gameArchiveVersion) {
    SendMessageToAndroid(SendAndroid::ClearGameArchive, gameArchiveVersion);
}
bool SDKInterfaceAndroid::getHiddenVideoFlag() {
    return queryBool(NativeActivity::kGetHiddenVideoFlag);
}
void SDKInterfaceAndroid::ShowHiddenVideo() {
    SendMessageToAndroid(SendAndroid::showHiddenVideo, "");
}
// message_ is shared with ShowNativeLucency. Its text is only good until the next position request
// overwrites it, and reusing it means these calls must not overlap.
void SDKInterfaceAndroid::ShowFloatIcon(float posx, float posy) {
    WritePositionJson(posx, posy, message_);
    SendMessageToAndroid(SendAndroid::ShowFloatIcon, message_);
}
void SDKInterfaceAndroid::HideFloatIcon() {
    SendMessageToAndroid(SendAndroid::HideFloatIcon, "");
}
void SDKInterfaceAndroid::CentermutualPush(int32_t valueType) {
    SendMessageToAndroid(SendAndroid::CentermutualPush, std::to_string(valueType));
}
void SDKInterfaceAndroid::getBlockedWords(const std::string& words) {
    SendMessageToAndroid(SendAndroid::getBlockedWords, words);
}
// Follows the same pattern as queryBool for an integer. A 0 may be the real channel value or the
// fallback for no activity or a failed query; the log tells only the failed query apart.
int32_t SDKInterfaceAndroid::requestChannelValue() {
    if (!jo) return 0;
    int32_t value = 0;
    std::string error;
    if (!jo->queryInt(NativeActivity::kRequestChannelValue, value, error)) {
        QC_LOG_ERROR("U8SDK: {} failed: {}", NativeActivity::kRequestChannelValue, error);
        return 0;
    }
    return value;
}
// Same message format as ShowFloatIcon; only the request code differs.
void SDKInterfaceAndroid::ShowNativeLucency(float posx, float posy) {
    WritePositionJson(posx, posy, message_);
    SendMessageToAndroid(SendAndroid::ShowNativeLucency, message_);
}
void SDKInterfaceAndroid::HideNativeLucency() {
    SendMessageToAndroid(SendAndroid::HideNativeLucency, "");
}
bool SDKInterfaceAndroid::getCustomSwitch() {
    return queryBool(NativeActivity::kGetCustomSwitch);
}
