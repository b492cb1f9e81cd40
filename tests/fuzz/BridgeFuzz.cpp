#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/services/IosGameCallBack.h"
#include "game/services/NativeActivity.h"
#include "game/services/NativeMessageReader.h"
#include "game/services/SDKManager.h"
#include "game/services/U8SDKCallback.h"
#include "game/services/U8SDKInterface.h"
#include "tests/fuzz/FuzzEntries.h"
#include "tests/support/ReaderAgreement.h"

namespace qc::fuzz {

namespace {

// Takes every request and answers every query, so only the answers under test reach the game.
class AcceptingActivity final : public NativeActivity {
  public:
    bool ReciveMessageFromGame(int32_t, const std::string&, std::string&) override { return true; }
    bool queryBool(std::string_view, bool& out, std::string&) override {
        out = true;
        return true;
    }
    bool queryInt(std::string_view, int32_t& out, std::string&) override {
        out = 0;
        return true;
    }
};

// Handlers read what they are given (so the sanitizers see every byte the parser hands on) and count.
struct SlotCalls {
    int calls = 0;
    size_t bytes = 0;
    void text(const std::string& s) {
        ++calls;
        for (char c : s) bytes += static_cast<unsigned char>(c);
    }
};
SlotCalls slots;

void listenOnEverySlot(U8SDKInterface& sdk) {
    auto text = [](const std::string& s) { slots.text(s); };
    auto notice = [] { ++slots.calls; };
    auto ad = [](const AdParams& p) {
        slots.text(p.adCode);
        slots.text(p.msg);
        slots.bytes += static_cast<uint32_t>(p.adType) ^ static_cast<uint32_t>(p.adStatus) ^
                       static_cast<uint32_t>(p.adSource);
    };
    sdk.OnIntersClose = text;
    sdk.OnRewardVideo = text;
    sdk.OnRedeemResult = [](int32_t n, const std::string& type, const std::string& msg) {
        slots.text(type);
        slots.text(msg);
        slots.bytes += static_cast<size_t>(n);
    };
    sdk.OnInitSDKSuccessful = notice;
    sdk.OnInitSDKFail = notice;
    sdk.OnLoginSuccess = notice;
    sdk.OnLoginFail = notice;
    sdk.OnLoginOut = notice;
    sdk.OnSwitchAccount = notice;
    sdk.OnPayResult = [](int32_t code, const std::string& product, const std::string& order) {
        slots.text(product);
        slots.text(order);
        slots.bytes += static_cast<size_t>(code);
    };
    sdk.OnResourceResult = text;
    sdk.OnBlockedWordsResult = [](bool a, bool b) { slots.bytes += a + b, ++slots.calls; };
    sdk.OnVideoResult = ad;
    sdk.OnSplashResult = ad;
    sdk.OnBannerResult = ad;
    sdk.OnIntersResult = ad;
    sdk.OnNativeResult = ad;
    sdk.OnFloatIconResult = ad;
}

// Lives as long as the process, as the game's own engine does; never torn down during exit, when
// the object table it clears may already be gone.
eng::Engine& engine() {
    static eng::Engine* instance = new eng::Engine();
    return *instance;
}

// Each target leaves the back-end it needs in place; the replay runs both in one process.
void useBackend(U8SDKInterface::Backend backend) {
    engine();
    if (U8SDKInterface::ChosenBackend() == backend && U8SDKInterface::HasInstance()) return;
    NativeActivity::setCurrent(std::make_shared<AcceptingActivity>());
    U8SDKInterface::UseBackend(backend);
    U8SDKInterface& sdk = U8SDKInterface::Instance();
    listenOnEverySlot(sdk);
    if (backend == U8SDKInterface::Backend::Android) {
        // The facade's archive handler unpacks "gameArchive" itself.
        SDKManager::Instance().GetGameArchive("1", [](const std::string& text) { slots.text(text); });
    }
}

}  // namespace

bool bridgeAndroid(std::span<const std::uint8_t> input) {
    useBackend(U8SDKInterface::Backend::Android);
    const std::string message(reinterpret_cast<const char*>(input.data()), input.size());
    U8SDKCallback& receiver = U8SDKCallback::InitCallback();
    slots.calls = 0;
    const size_t droppedBefore = U8SDKCallback::DroppedMessages();
    if (!receiver.onMessage(U8SDKCallback::kMethod, message)) return false;
    const bool dropped = U8SDKCallback::DroppedMessages() > droppedBefore;
    // A message is either dropped (once) or handed on, never both; "onResult" reaches two slots.
    if (dropped && slots.calls > 0) return false;
    if (U8SDKCallback::DroppedMessages() > droppedBefore + 1 || slots.calls > 2) return false;
    // An over-long message is dropped unread; what is not a JSON object never reaches a slot.
    if (message.size() > U8SDKCallback::kMaxMessageBytes) return dropped;
    const auto envelope = nlohmann::json::parse(message, nullptr, false);
    if (!envelope.is_object() && !dropped) return false;
    // The receiver's reader sees the envelope, and the text inside it, as the JSON library does.
    static NativeMessageReader reader;
    static constexpr std::string_view kEnvelope[] = {"type", "msg"};
    static constexpr std::string_view kPayloads[] = {"payResult", "productId", "orderId",     "propNumber",
                                                     "propType",  "msg",       "gameArchive", "adCode",
                                                     "adSource",  "adType",    "adStatus",    "error"};
    if (!qc_test::readerDisagreement(reader, message, kEnvelope).empty()) return false;
    const auto msg = envelope.is_object() ? envelope.find("msg") : envelope.end();
    if (msg != envelope.end() && msg->is_string() &&
        !qc_test::readerDisagreement(reader, msg->get_ref<const std::string&>(), kPayloads).empty())
        return false;
    return true;
}

bool bridgeIos(std::span<const std::uint8_t> input) {
    if (input.empty()) return true;
    useBackend(U8SDKInterface::Backend::Ios);
    static constexpr std::string_view kMethods[] = {
        "LogoInCallBack", "LogoOutCallBack",    "ShowVideoCallBack", "SendPropsCallBack",
        "PayCallBack",    "GameCenterCallBack", "NoSuchCallBack"};
    const std::string_view method = kMethods[input[0] % std::size(kMethods)];
    const std::string argument(reinterpret_cast<const char*>(input.data()) + 1, input.size() - 1);
    const bool known = method != "NoSuchCallBack";
    const int logoBefore = eng::PlayerPrefs::getInt(IosGameCallBack::kLogoKey, IosGameCallBack::kLoggedOut);
    slots.calls = 0;
    if (IosGameCallBack::Instance().onMessage(method, argument) != known) return false;
    // The login state is only ever one of its two values.
    const int logo = eng::PlayerPrefs::getInt(IosGameCallBack::kLogoKey, IosGameCallBack::kLoggedOut);
    if (logo != IosGameCallBack::kLoggedIn && logo != IosGameCallBack::kLoggedOut) return false;
    // An over-long argument is dropped unread: no slot, no change of the login state.
    if (argument.size() > IosGameCallBack::kMaxMessageBytes) return slots.calls == 0 && logo == logoBefore;
    return true;
}

}  // namespace qc::fuzz
