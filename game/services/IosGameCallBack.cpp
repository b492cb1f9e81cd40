/*
 * Turns named text messages into method calls. onMessage finds the handler in a table and checks
 * the argument's size, then the handler updates the login preference, runs a callback or writes a
 * log line. The receiver object is created on first use and kept through scene changes.
 */
#include "game/services/IosGameCallBack.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/services/U8SDKInterface.h"

namespace {

// Works byte by byte, so the result has the same length as the input and positions found in it
// also fit the original. The unsigned char parameter matters: tolower is undefined for negative
// values other than EOF.
std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

IosGameCallBack& IosGameCallBack::Instance() {
    if (!_instance) {
        auto* go = eng::GameObject::create(std::string(kObjectName));
        _instance = go->addComponent<IosGameCallBack>();
        eng::GameObject::dontDestroyOnLoad(go);
    }
    return *_instance;
}

bool IosGameCallBack::onMessage(std::string_view method, const std::string& argument) {
    using Handler = void (IosGameCallBack::*)(const std::string&);
    // A new message needs an entry here as well as its method, since the names are compared
    // exactly, including case.
    static constexpr std::pair<std::string_view, Handler> kHandlers[] = {
        {"LogoInCallBack", &IosGameCallBack::LogoInCallBack},
        {"LogoOutCallBack", &IosGameCallBack::LogoOutCallBack},
        {"ShowVideoCallBack", &IosGameCallBack::ShowVideoCallBack},
        {"SendPropsCallBack", &IosGameCallBack::SendPropsCallBack},
        {"PayCallBack", &IosGameCallBack::PayCallBack},
        {"GameCenterCallBack", &IosGameCallBack::GameCenterCallBack},
    };
    for (const auto& [name, handler] : kHandlers) {
        if (method != name) continue;
        if (argument.size() > kMaxMessageBytes) {
            // The argument itself is not logged: it is untrusted and would make the line as long.
            QC_LOG_ERROR("OSEvent: native message to {} ({} bytes) dropped: longer than 64 KiB", name,
                         argument.size());
        } else {
            (this->*handler)(argument);
        }
        // True means the name was recognised, even when the argument was dropped; false is left
        // for unknown names.
        return true;
    }
    return false;
}

void IosGameCallBack::LogoInCallBack(const std::string& msg) {
    if (msg == "200") {
        QC_LOG_INFO("回调登录成功");
        // Saved before the callback runs, so a handler that reads the preference already sees the
        // login.
        eng::PlayerPrefs::setInt(kLogoKey, kLoggedIn);
        eng::PlayerPrefs::save();
        // Calling a copy lets the handler replace or clear OnLoginSuccessful without destroying
        // the function that is running.
        auto handler = OnLoginSuccessful;
        if (handler) handler();
    } else {
        QC_LOG_INFO("回调登录失败");
        auto handler = OnLoginFailed;
        if (handler) handler();
    }
}

void IosGameCallBack::LogoOutCallBack(const std::string&) {
    eng::PlayerPrefs::setInt(kLogoKey, kLoggedOut);
    eng::PlayerPrefs::save();
    QC_LOG_INFO("回调登出");
}

void IosGameCallBack::ShowVideoCallBack(const std::string&) {
    // The message is ignored: its arrival alone passes "1" to the reward callback.
    U8SDKInterface::call(U8SDKInterface::Instance().OnRewardVideo, std::string("1"));
    QC_LOG_INFO("播放激励视频回调");
}

void IosGameCallBack::SendPropsCallBack(const std::string& msg) {
    // The separator is matched without regard to letter case.
    constexpr std::string_view kSeparator = "&zun&";
    const std::string lower = lowered(msg);
    size_t cut = lower.find(kSeparator);
    if (cut == std::string::npos) {
        QC_LOG_INFO("下发道具数据有误：{}", msg);
        return;
    }
    // For "A1&ZUN&gold&zun&x" cut is 2, start is 7 and next is 11, giving order "A1" and product
    // "gold". The pieces come from msg, so their letter case is kept. Without a second separator
    // the product runs to the end.
    size_t start = cut + kSeparator.size();
    size_t next = lower.find(kSeparator, start);
    std::string orderId = msg.substr(0, cut);
    std::string productId = msg.substr(start, next == std::string::npos ? std::string::npos : next - start);
    QC_LOG_INFO("订单号:{} 商品id:{}", orderId, productId);
}

void IosGameCallBack::PayCallBack(const std::string& msg) {
    // Just the exact text "0" is logged as a failure; this handler grants nothing.
    QC_LOG_INFO("{}", msg == "0" ? "支付失败" : "支付成功");
}

void IosGameCallBack::GameCenterCallBack(const std::string& msg) {
    QC_LOG_INFO("{}", msg == "0" ? "失败" : "成功");
}
