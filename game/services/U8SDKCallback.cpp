/*
 * Turns native messages into calls on the result slots of the current U8SDKInterface. onMessage
 * passes the text to recieveMessageFromAndroid, which opens the envelope and hands code and
 * payload to work; Dowork enters there directly with the two already apart. work decodes the
 * payload by code, and ad results go one step further through OnAdStatusResult, which picks the
 * slot by ad type. Buffers are reused between messages through ScratchLease, so a lease must
 * outlive the slot call that reads them.
 */
#include "game/services/U8SDKCallback.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/services/U8SDKInterface.h"

namespace {

using Member = NativeMessageReader::Member;
using Read = NativeMessageReader::Result;

// Accepts true and false in any ASCII case and nothing else: "TRUE" gives true, while "1" or "
// true" returns false and leaves out as it was. Only the first text is lowered, so the constants
// must be lower case.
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

// type is -1 when the message failed before its code could be read.
void U8SDKCallback::drop(std::string_view reason, int32_t type) {
    ++dropped_;
    // The payload itself is not logged: it is untrusted and may carry order or account data.
    QC_LOG_ERROR("U8SDK: native message (type {}) dropped: {}", type, reason);
}

// Lends the receiver's buffers to one message and counts how many are being handled. It is not
// copyable, since a second destructor run would lower the count twice.
class U8SDKCallback::ScratchLease {
  public:
    explicit ScratchLease(U8SDKCallback& receiver) : receiver_(receiver) {
        // The outermost message sees 0 and uses scratch_; one arriving from inside its slot sees 1
        // and allocates, because the outer handler may still hold references into scratch_.
        if (receiver_.handling_++ > 0) own_ = std::make_unique<Scratch>();
    }
    // Runs on every way out, the early returns included, so the count comes back to 0.
    ~ScratchLease() { --receiver_.handling_; }
    ScratchLease(const ScratchLease&) = delete;
    ScratchLease& operator=(const ScratchLease&) = delete;
    Scratch& scratch() { return own_ ? *own_ : receiver_.scratch_; }

  private:
    U8SDKCallback& receiver_;
    std::unique_ptr<Scratch> own_;
};

void U8SDKCallback::recieveMessageFromAndroid(const std::string& data) {
    if (data.size() > kMaxMessageBytes) {
        drop("longer than 64 KiB", -1);
        return;
    }
    ScratchLease lease(*this);
    Scratch& s = lease.scratch();
    Member envelope[] = {Member("type"), Member("msg")};
    switch (s.reader.read(data, envelope)) {
        case Read::NotJson:
            drop("not JSON", -1);
            return;
        case Read::NotObject:
            drop("not a JSON object", -1);
            return;
        case Read::Object:
            break;
    }
    int32_t code = 0;
    if (!envelope[0].int32Form(code)) {
        drop("no integer \"type\"", -1);
        return;
    }
    // The text is copied into s.msg before work runs, which uses the same reader again for the
    // payload.
    if (!envelope[1].textForm(s.msg)) {
        drop("no text \"msg\"", code);
        return;
    }
    work(code, s.msg, s);
}

void U8SDKCallback::Dowork(int32_t Type, const std::string& msg) {
    ScratchLease lease(*this);
    work(Type, msg, lease.scratch());
}

// Each listed code returns from its case, so leaving the switch means an unlisted one, such as 11,
// and ends in drop. A payload that has to be parsed is checked in full before its slot is called.
void U8SDKCallback::work(int32_t Type, const std::string& msg, Scratch& s) {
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
                // The slot runs first, so the handler still sees the IsLogin value from before
                // this login.
                U8SDKInterface::call(sdk.OnLoginSuccess);
                IsLogin = true;
            }
            return;
        case FromAndroid::LoginFail:
            QC_LOG_INFO("U8SDK: login failed");
            U8SDKInterface::call(sdk.OnLoginFail);
            return;
        case FromAndroid::Exit:
            // Accepted and ignored; it does not count as dropped.
            return;
        case FromAndroid::PayResult: {
            Member m[] = {Member("payResult"), Member("productId"), Member("orderId")};
            int32_t payResult = 0;
            // The texts go to s.first and s.second, not s.msg, because msg may refer to s.msg and
            // is still in use. Both must also be of kind Text, so a bare number as an id drops the
            // message.
            if (s.reader.read(msg, m) != Read::Object || !m[0].int32Form(payResult) ||
                m[1].kind != NativeMessageReader::Kind::Text || !m[1].textForm(s.first) ||
                m[2].kind != NativeMessageReader::Kind::Text || !m[2].textForm(s.second)) {
                drop("PayResult needs {\"payResult\",\"productId\",\"orderId\"}", Type);
                return;
            }
            U8SDKInterface::call(sdk.OnPayResult, payResult, s.first, s.second);
            return;
        }
        case FromAndroid::onRedeemResult: {
            Member m[] = {Member("propNumber"), Member("propType"), Member("msg")};
            int32_t propNumber = 0;
            // Same rules as PayResult: an integer and two JSON texts, or the slot is not called.
            if (s.reader.read(msg, m) != Read::Object || !m[0].int32Form(propNumber) ||
                m[1].kind != NativeMessageReader::Kind::Text || !m[1].textForm(s.first) ||
                m[2].kind != NativeMessageReader::Kind::Text || !m[2].textForm(s.second)) {
                drop("onRedeemResult needs {\"propNumber\",\"propType\",\"msg\"}", Type);
                return;
            }
            U8SDKInterface::call(sdk.OnRedeemResult, propNumber, s.first, s.second);
            return;
        }
        case FromAndroid::onResult:
            // One result serves both slots, the reward video first; an empty slot ignores it.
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
            Member m[] = {Member("gameArchive")};
            if (s.reader.read(msg, m) != Read::Object || !m[0].present()) {
                drop("getGameArchive needs a JSON object with \"gameArchive\"", Type);
                return;
            }
            QC_LOG_INFO("msg::::::::::存档{}", msg);
            // The handler gets the whole payload object, not the value of gameArchive alone.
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
            // Takes the part between the first and second underscore, or up to the end if there is
            // only one. For "true_false_x" cut is 4 and next is 10, so five characters from index
            // 5 give "false" and the rest is ignored.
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
            Member m[] = {Member("adCode"), Member("adSource"), Member("adType"), Member("adStatus"),
                          Member("error")};
            if (s.reader.read(msg, m) != Read::Object) {
                drop("onAdResult needs a JSON object", Type);
                return;
            }
            // The struct is reused, so these fields are reset first; otherwise a member missing
            // from this message would show the value of the last one.
            AdParams& params = s.params;
            params.platform.assign("android");
            params.adCode.clear();
            params.adSource = 0;
            params.adType = AdParams::AD_TYPE_UNKNOW;
            params.adStatus = 0;
            params.msg.clear();
            // An absent or null member keeps its default.
            auto given = [](const Member& v) { return v.present() && !v.isNull(); };
            // given is tested first, so a missing member passes, while one of the wrong type drops
            // the whole message instead of falling back to its default.
            if ((given(m[0]) && !m[0].textForm(params.adCode)) ||
                (given(m[1]) && !m[1].int32Form(params.adSource)) ||
                (given(m[2]) && !m[2].int32Form(params.adType)) ||
                (given(m[3]) && !m[3].int32Form(params.adStatus)) ||
                (given(m[4]) && !m[4].textForm(params.msg))) {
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
        // A type without a case reaches no slot and is not counted as dropped.
        default:
            break;
    }
}
