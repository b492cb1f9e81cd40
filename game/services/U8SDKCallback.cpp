#include "game/services/U8SDKCallback.h"

#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/services/U8SDKInterface.h"

namespace {

using Json = nlohmann::json;

// A member read in its text form: a text, or a number as written.
bool textForm(const Json& v, std::string& out) {
    if (v.is_string()) {
        out = v.get_ref<const std::string&>();
        return true;
    }
    if (v.is_number()) {
        out = v.dump();
        return true;
    }
    return false;
}

bool parseInt32(std::string_view text, int32_t& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// A 32-bit integer given as a JSON integer or as its decimal text.
bool intForm(const Json& v, int32_t& out) {
    if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
        out = static_cast<int32_t>(u);
        return true;
    }
    if (v.is_number_integer()) {
        auto i = v.get<int64_t>();
        if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()) return false;
        out = static_cast<int32_t>(i);
        return true;
    }
    if (v.is_string()) return parseInt32(v.get_ref<const std::string&>(), out);
    return false;
}

// A JSON object, or a discarded value when the text is not one.
Json parseObject(const std::string& text) {
    Json j = Json::parse(text, nullptr, false);
    if (!j.is_object()) return Json(Json::value_t::discarded);
    return j;
}

const Json* member(const Json& object, const char* name) {
    auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

bool parseBool(std::string_view text, bool& out) {
    auto equalsIgnoringCase = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            char c = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
            if (c != b[i]) return false;
        }
        return true;
    };
    if (equalsIgnoringCase(text, "true")) {
        out = true;
        return true;
    }
    if (equalsIgnoringCase(text, "false")) {
        out = false;
        return true;
    }
    return false;
}

}  // namespace

U8SDKCallback& U8SDKCallback::InitCallback() {
    if (!_instance) {
        auto* go = eng::GameObject::create(std::string(kObjectName));
        _instance = go->addComponent<U8SDKCallback>();
        eng::GameObject::dontDestroyOnLoad(go);
    }
    return *_instance;
}

bool U8SDKCallback::onMessage(std::string_view method, const std::string& argument) {
    if (method != kMethod) return false;
    recieveMessageFromAndroid(argument);
    return true;
}

void U8SDKCallback::drop(std::string_view reason, int32_t type) {
    ++dropped_;
    // The payload itself is not logged: it is untrusted and may carry order or account data.
    QC_LOG_ERROR("U8SDK: native message (type {}) dropped: {}", type, reason);
}

void U8SDKCallback::recieveMessageFromAndroid(const std::string& data) {
    if (data.size() > kMaxMessageBytes) {
        drop("longer than 64 KiB", -1);
        return;
    }
    Json envelope = Json::parse(data, nullptr, false);
    if (envelope.is_discarded()) {
        drop("not JSON", -1);
        return;
    }
    if (!envelope.is_object()) {
        drop("not a JSON object", -1);
        return;
    }
    const Json* type = member(envelope, "type");
    const Json* msg = member(envelope, "msg");
    int32_t code = 0;
    std::string text;
    if (!type || !intForm(*type, code)) {
        drop("no integer \"type\"", -1);
        return;
    }
    if (!msg || !textForm(*msg, text)) {
        drop("no text \"msg\"", code);
        return;
    }
    Dowork(code, text);
}

void U8SDKCallback::Dowork(int32_t Type, const std::string& msg) {
    U8SDKInterface& sdk = U8SDKInterface::Instance();
    switch (static_cast<FromAndroid>(Type)) {
        case FromAndroid::InitSDKSuccessful:
            QC_LOG_INFO("U8SDK: init succeeded");
            U8SDKInterface::call(sdk.OnInitSDKSuccessful);
            return;
        case FromAndroid::InitSDKFail:
            QC_LOG_INFO("U8SDK: init failed");
            U8SDKInterface::call(sdk.OnInitSDKFail);
            return;
        case FromAndroid::LoginSuccess:
            QC_LOG_INFO("U8SDK: login succeeded");
            // Only a login somebody asked for counts as logged in.
            if (sdk.OnLoginSuccess) {
                U8SDKInterface::call(sdk.OnLoginSuccess);
                IsLogin = true;
            }
            return;
        case FromAndroid::LoginFail:
            QC_LOG_INFO("U8SDK: login failed");
            U8SDKInterface::call(sdk.OnLoginFail);
            return;
        case FromAndroid::Exit:
            return;
        case FromAndroid::PayResult: {
            Json j = parseObject(msg);
            const Json* result = j.is_object() ? member(j, "payResult") : nullptr;
            const Json* productId = j.is_object() ? member(j, "productId") : nullptr;
            const Json* orderId = j.is_object() ? member(j, "orderId") : nullptr;
            int32_t payResult = 0;
            if (!result || !productId || !orderId || !intForm(*result, payResult) ||
                !productId->is_string() || !orderId->is_string()) {
                drop("PayResult needs {\"payResult\",\"productId\",\"orderId\"}", Type);
                return;
            }
            U8SDKInterface::call(sdk.OnPayResult, payResult, productId->get_ref<const std::string&>(),
                                 orderId->get_ref<const std::string&>());
            return;
        }
        case FromAndroid::onRedeemResult: {
            Json j = parseObject(msg);
            const Json* number = j.is_object() ? member(j, "propNumber") : nullptr;
            const Json* propType = j.is_object() ? member(j, "propType") : nullptr;
            const Json* text = j.is_object() ? member(j, "msg") : nullptr;
            int32_t propNumber = 0;
            if (!number || !propType || !text || !intForm(*number, propNumber) || !propType->is_string() ||
                !text->is_string()) {
                drop("onRedeemResult needs {\"propNumber\",\"propType\",\"msg\"}", Type);
                return;
            }
            U8SDKInterface::call(sdk.OnRedeemResult, propNumber, propType->get_ref<const std::string&>(),
                                 text->get_ref<const std::string&>());
            return;
        }
        case FromAndroid::onResult:
            U8SDKInterface::call(sdk.OnRewardVideo, msg);
            QC_LOG_INFO("插屏关闭的回调：{}", msg);
            U8SDKInterface::call(sdk.OnIntersClose, msg);
            return;
        case FromAndroid::onResourceResult:
            U8SDKInterface::call(sdk.OnResourceResult, msg);
            return;
        case FromAndroid::LogOut:
            U8SDKInterface::call(sdk.OnLoginOut);
            return;
        case FromAndroid::onSwitchAccount:
            U8SDKInterface::call(sdk.OnSwitchAccount);
            return;
        case FromAndroid::getGameArchive: {
            Json j = parseObject(msg);
            if (!j.is_object() || !member(j, "gameArchive")) {
                drop("getGameArchive needs a JSON object with \"gameArchive\"", Type);
                return;
            }
            QC_LOG_INFO("msg::::::::::存档{}", msg);
            U8SDKInterface::call(sdk.OnGameArchiveResult, msg);
            return;
        }
        case FromAndroid::OnSelectResult: {
            size_t cut = msg.find('_');
            if (cut == std::string::npos) {
                drop("OnSelectResult needs two booleans joined by _", Type);
                return;
            }
            size_t next = msg.find('_', cut + 1);
            std::string_view first(msg.data(), cut);
            std::string_view second = std::string_view(msg).substr(
                cut + 1, next == std::string::npos ? std::string::npos : next - cut - 1);
            bool reqSuccess = false, isContain = false;
            if (!parseBool(first, reqSuccess) || !parseBool(second, isContain)) {
                drop("OnSelectResult needs true/false texts", Type);
                return;
            }
            U8SDKInterface::call(sdk.OnBlockedWordsResult, reqSuccess, isContain);
            return;
        }
        case FromAndroid::onAdResult: {
            QC_LOG_INFO("U8SDK==========广告回调==========msg:{}", msg);
            Json j = parseObject(msg);
            if (!j.is_object()) {
                drop("onAdResult needs a JSON object", Type);
                return;
            }
            AdParams params;
            params.platform = "android";
            bool ok = true;
            auto readText = [&](const char* name, std::string& out) {
                const Json* v = member(j, name);
                if (v && !v->is_null()) ok = ok && textForm(*v, out);
            };
            auto readInt = [&](const char* name, int32_t& out) {
                const Json* v = member(j, name);
                if (v && !v->is_null()) ok = ok && intForm(*v, out);
            };
            readText("adCode", params.adCode);
            readInt("adSource", params.adSource);
            readInt("adType", params.adType);
            readInt("adStatus", params.adStatus);
            readText("error", params.msg);
            if (!ok) {
                drop("onAdResult member of the wrong type", Type);
                return;
            }
            OnAdStatusResult(params);
            return;
        }
    }
    drop("unknown type code", Type);
}

void U8SDKCallback::OnAdStatusResult(const AdParams& params) {
    U8SDKInterface& sdk = U8SDKInterface::Instance();
    switch (params.adType) {
        case AdParams::AD_TYPE_SPLASH:
            U8SDKInterface::call(sdk.OnSplashResult, params);
            break;
        case AdParams::AD_TYPE_BANNER:
            U8SDKInterface::call(sdk.OnBannerResult, params);
            break;
        case AdParams::AD_TYPE_INTERSTITIAL:
            U8SDKInterface::call(sdk.OnIntersResult, params);
            break;
        case AdParams::AD_TYPE_VIDEO:
            U8SDKInterface::call(sdk.OnVideoResult, params);
            break;
        case AdParams::AD_TYPE_NATIVE:
            U8SDKInterface::call(sdk.OnNativeResult, params);
            break;
        case AdParams::AD_TYPE_FLOAT_ICON:
            U8SDKInterface::call(sdk.OnFloatIconResult, params);
            break;
        default:
            break;
    }
}
