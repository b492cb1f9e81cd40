/*
 * Stands in for the native channel SDK: it takes the game's request codes and replies with JSON
 * messages. ReciveMessageFromGame records each request and picks the replies; `answer` wraps each
 * one as {"type":..,"msg":..} in a letter of the process-wide Outbox, which passes it to the
 * receiver through the main-thread dispatcher, after a delay if one is given. `payload_` is a
 * scratch buffer shared by the methods that build a reply, so each must fill it and hand it to
 * `answer` before another uses it. Archives are kept in memory and mirrored to a file.
 */
#include "game/services/ChannelSimulator.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "game/framework/CoroutineHelper.h"
#include "game/services/AdParams.h"
#include "game/services/NativeMessageReader.h"
#include "game/services/SDKInterfaceAndroid.h"
#include "game/services/U8SDKCallback.h"

namespace {

using Code = SDKInterfaceAndroid::SendAndroid;
using From = U8SDKCallback::FromAndroid;

// Compact output with UTF-8 left unescaped. The replace handler puts U+FFFD for ill-formed bytes,
// where the library's default would throw.
std::string dump(const nlohmann::ordered_json& j) {
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

constexpr float kAdStep = 0.1f;  // real seconds between an ad's show and its life-cycle follow-ups

void appendInt(std::string& out, int32_t value) {
    // The longest value, -2147483648, takes 11 characters, so to_chars cannot run out of room and
    // its end pointer can be used unchecked.
    char digits[16];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// `text` as a JSON string exactly as the JSON library writes one (the answers read as they did when
// it wrote them): only quotes, backslashes and control characters escaped, and each ill-formed UTF-8
// sequence replaced by one U+FFFD, the byte that broke a sequence read again as a new one.
void appendJsonText(std::string& out, std::string_view text) {
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    out.push_back('"');
    size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            ++i;
            switch (b) {
                case '"':
                    out.append("\\\"");
                    break;
                case '\\':
                    out.append("\\\\");
                    break;
                case '\b':
                    out.append("\\b");
                    break;
                case '\f':
                    out.append("\\f");
                    break;
                case '\n':
                    out.append("\\n");
                    break;
                case '\r':
                    out.append("\\r");
                    break;
                case '\t':
                    out.append("\\t");
                    break;
                default:
                    if (b < 0x20) {
                        static constexpr char kHex[] = "0123456789abcdef";
                        const char escaped[] = {'\\', 'u', '0', '0', kHex[b >> 4], kHex[b & 0xF]};
                        out.append(escaped, sizeof escaped);
                    } else {
                        out.push_back(static_cast<char>(b));
                    }
            }
            continue;
        }
        int leadMore = 0;
        // The range allowed for the first byte after the lead, which UTF-8 narrows for some leads:
        // after E0 it must be A0 to BF. Later bytes use the full range 80 to BF, set inside the
        // loop.
        unsigned char low, high;
        if (!NativeMessageReader::utf8Lead(b, leadMore, low, high)) {
            out.append(kReplacement);
            ++i;
            continue;
        }
        const auto more = static_cast<size_t>(leadMore);
        // k counts the bytes accepted so far, lead included, so it ends above `more` only when the
        // sequence is complete. For E4 BD 41, `more` is 2 and the loop stops at k = 2: one U+FFFD
        // is written, i moves on by 2, and 41 is read next as the letter A.
        size_t k = 1;
        for (; k <= more && i + k < text.size(); ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if (next < low || next > high) break;
            low = 0x80, high = 0xBF;
        }
        if (k > more) {
            out.append(text.substr(i, more + 1));
        } else {
            out.append(kReplacement);
        }
        i += k;
    }
    out.push_back('"');
}

// Answers on their way to the receiver, each in a letter whose room the next answer reuses.
// Process-wide: a queued or delayed delivery may outlive the simulator that wrote it, as a device's
// answer does. A letter whose delayed delivery died with its engine stays taken; only tests tear an
// engine down with answers in flight.
class Outbox {
  public:
    static Outbox& get() {
        static Outbox outbox;
        return outbox;
    }

    // A free letter; another is made only when every one is on its way.
    size_t take() {
        // The lowest free letter is taken, so letters are reused while their buffers keep the room
        // they have grown to.
        for (size_t i = 0; i < letters_.size(); ++i) {
            if (!letters_[i]->taken) {
                letters_[i]->taken = true;
                return i;
            }
        }
        letters_.push_back(std::make_unique<Letter>());
        letters_.back()->taken = true;
        return letters_.size() - 1;
    }
    std::string& text(size_t letter) { return letters_[letter]->text; }
    // The text stays in place until the next user assigns over it. Call this once per take, and
    // only after the last read.
    void release(size_t letter) { letters_[letter]->taken = false; }
    // Delivered at the start of the next frame, as the platform delivers a native message.
    void post(size_t letter) {
        // Only the index is captured, and the Outbox is looked up again on delivery, so the task
        // does not depend on any simulator.
        eng::MainThreadDispatcher::enqueue([letter] { get().deliver(letter); });
    }

  private:
    struct Letter {
        std::string text;
        bool taken = false;
    };
    static constexpr size_t kLetters = 16;  // more than a video's answers in flight at once
    static constexpr size_t kRoom = 192;    // an ad result's envelope and more

    Outbox() {
        for (size_t i = 0; i < kLetters; ++i) {
            letters_.push_back(std::make_unique<Letter>());
            letters_.back()->text.reserve(kRoom);
        }
    }
    void deliver(size_t letter) {
        // Taken while the receiver reads it, so an answer written meanwhile goes in another letter.
        eng::MainThreadDispatcher::deliverNow(object_, method_, letters_[letter]->text);
        release(letter);
    }

    // Pointers, so a letter being read stays where it is when another is added.
    std::vector<std::unique_ptr<Letter>> letters_;
    const std::string object_{NativeActivity::kReceiverObject};
    const std::string method_{NativeActivity::kReceiverMethod};
};

}  // namespace

// `history_` gets all its entries here because note overwrites slots and never appends. The
// closing InitSDKSuccessful goes through the outbox like any other answer, so it reaches the
// receiver in a later frame, not during construction.
ChannelSimulator::ChannelSimulator(Settings settings) : settings_(std::move(settings)), history_(kHistory) {
    // Room for the usual request texts (a position, a code), so keeping one allocates nothing.
    for (auto& entry : history_) entry.second.reserve(96);
    payload_.reserve(160);
    eng::Application::setInternetReachability(settings_.network);
    loadArchives();
    answer(static_cast<int32_t>(From::InitSDKSuccessful), "");
}

// Takes effect for requests made from now on; answers already on their way keep their text and
// delay. Archives are not read again, so a changed archive file is first used by the next store.
void ChannelSimulator::setSettings(Settings settings) {
    settings_ = std::move(settings);
    eng::Application::setInternetReachability(settings_.network);
}

bool ChannelSimulator::online() const {
    return settings_.network != eng::NetworkReachability::NotReachable;
}

void ChannelSimulator::note(int32_t code, const std::string& msg) {
    // When full, the oldest entry is rotated to the last slot and overwritten there, which reuses
    // its string's buffer. With three slots holding A B C, a new D gives B C A and then B C D.
    if (heard_ == kHistory) {
        std::rotate(history_.begin(), history_.begin() + 1, history_.end());
        --heard_;
    }
    auto& entry = history_[heard_++];
    entry.first = code;
    entry.second.assign(msg);
}

// `msg` is written as a JSON string even when it is JSON itself, so the receiver has to parse it a
// second time: type 5 with {"a":1} becomes {"type":5,"msg":"{\"a\":1}"}. The text is copied into
// the letter before this returns, so a caller may pass `payload_` and refill it straight away.
void ChannelSimulator::answer(int32_t type, std::string_view msg, float delay) {
    Outbox& outbox = Outbox::get();
    const size_t letter = outbox.take();
    std::string& text = outbox.text(letter);
    text.assign("{\"type\":");
    appendInt(text, type);
    text.append(",\"msg\":");
    appendJsonText(text, msg);
    text.push_back('}');
    // Without a delay the letter is posted at once; with one it is posted when the delay ends. If
    // the delay cannot be started, the letter is released, or it would stay taken for good.
    if (delay <= 0) {
        outbox.post(letter);
        return;
    }
    // Real time: a video plays while the game stands at time scale 0.
    if (!CoroutineHelper::DelayInvoke([letter] { Outbox::get().post(letter); }, delay, true))
        outbox.release(letter);
}

// Overwrites `payload_`, so a caller must not be building its own reply there when it calls this.
void ChannelSimulator::adResult(int32_t adType, int32_t adStatus, float delay) {
    payload_.assign("{\"adCode\":\"sim\",\"adSource\":0,\"adType\":");
    appendInt(payload_, adType);
    payload_.append(",\"adStatus\":");
    appendInt(payload_, adStatus);
    payload_.append(adStatus == AdParams::AD_LOAD_F ? ",\"error\":\"no fill\"}" : ",\"error\":\"\"}");
    answer(static_cast<int32_t>(From::onAdResult), payload_, delay);
}

void ChannelSimulator::playVideo(int32_t adType) {
    const auto outcome = static_cast<int32_t>(From::onResult);
    // A video that cannot play still gets an outcome, "0", so a game waiting for the result is not
    // left hanging.
    if (!adsReady()) {
        adResult(adType, AdParams::AD_LOAD_F);
        answer(outcome, "0");
        return;
    }
    adResult(adType, AdParams::AD_SHOW);
    adResult(adType, AdParams::AD_SHOW_S);
    // The reward, the outcome and the close share one delay, counted from the request. Only
    // outcome "1" reports AD_REWARD; any other outcome still gets its result and its close.
    float end = settings_.videoSeconds;
    if (settings_.videoOutcome == "1") adResult(adType, AdParams::AD_REWARD, end);
    answer(outcome, settings_.videoOutcome, end);
    adResult(adType, AdParams::AD_CLOSE, end);
}

// Answers with payResult 0 for a payment made and 1 for one refused. A request that is no JSON
// object, or whose ProductId is missing, empty or not a text, leaves `productId` empty and is
// refused, as is any request while offline.
void ChannelSimulator::pay(const std::string& msg) {
    NativeMessageReader::Member product[] = {NativeMessageReader::Member("ProductId")};
    std::string_view productId;
    if (reader_.read(msg, product) == NativeMessageReader::Result::Object &&
        product[0].kind == NativeMessageReader::Kind::Text)
        productId = product[0].text;
    payload_.assign("{\"payResult\":");
    if (productId.empty() || !online()) {
        QC_LOG_WARN("Channel simulator: payment refused ({})", productId.empty() ? "bad request" : "offline");
        payload_.append("1,\"productId\":");
        appendJsonText(payload_, productId);
        payload_.append(",\"orderId\":\"\"}");
    } else {
        char order[32];
        // The counter rises only for accepted payments, so the first order of a simulator whose
        // counter starts at 0 is SIM-000001.
        std::snprintf(order, sizeof order, "SIM-%06d", ++orders_);
        payload_.append("0,\"productId\":");
        appendJsonText(payload_, productId);
        payload_.append(",\"orderId\":");
        appendJsonText(payload_, order);
        payload_.push_back('}');
    }
    answer(static_cast<int32_t>(From::PayResult), payload_);
}

void ChannelSimulator::loadArchives() {
    // With no file set, archives last only as long as this simulator.
    if (settings_.archiveFile.empty()) return;
    std::ifstream in(settings_.archiveFile, std::ios::binary);
    if (!in) return;  // nothing archived yet
    // The last argument turns exceptions off: broken JSON gives a discarded value, which fails the
    // object test below.
    const auto stored = nlohmann::json::parse(in, nullptr, false);
    if (!stored.is_object()) {
        QC_LOG_WARN("Channel simulator: archive file {} is unreadable; starting with no archives",
                    settings_.archiveFile.string());
        return;
    }
    // Members that are not strings are skipped, and the next store drops them from the file.
    for (const auto& [version, data] : stored.items())
        if (data.is_string()) archives_[version] = data.get<std::string>();
}

void ChannelSimulator::storeArchives() const {
    if (settings_.archiveFile.empty()) return;
    nlohmann::ordered_json stored = nlohmann::ordered_json::object();
    for (const auto& [version, data] : archives_) stored[version] = data;
    // Written beside and renamed over, so a kill never leaves half a file.
    const std::filesystem::path temp = settings_.archiveFile.string() + ".tmp";
    {
        // The inner scope closes the stream before the rename, which Windows refuses for an open
        // file. Errors from opening or writing stay in the stream's state, so the one flush test
        // catches them all, and returning there leaves the previous archive file untouched.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << dump(stored);
        if (!out.flush()) {
            QC_LOG_ERROR("Channel simulator: cannot write archive file {}", temp.string());
            return;
        }
    }
    std::error_code error;
    // The overload with an error code reports failure without throwing; the old file then stays
    // and the new data remains in memory.
    std::filesystem::rename(temp, settings_.archiveFile, error);
    if (error)
        QC_LOG_ERROR("Channel simulator: cannot replace archive file {} ({})", settings_.archiveFile.string(),
                     error.message());
}

// Setting, reading and clearing an archive all reply with this one message type, carrying the data
// now held for that version.
void ChannelSimulator::archiveAnswer(std::string_view data) {
    payload_.assign("{\"gameArchive\":");
    appendJsonText(payload_, data);
    payload_.push_back('}');
    answer(static_cast<int32_t>(From::getGameArchive), payload_);
}

// Returns true for every code, known or not; the outcome of a request comes only through the
// answers. The last parameter is never written.
bool ChannelSimulator::ReciveMessageFromGame(int32_t code, const std::string& msg, std::string&) {
    note(code, msg);
    switch (static_cast<Code>(code)) {
        case Code::Login:
            // Login needs both the setting and a network, so going offline makes it fail whatever
            // the setting says.
            answer(static_cast<int32_t>(settings_.loginSucceeds && online() ? From::LoginSuccess
                                                                            : From::LoginFail),
                   "");
            break;
        case Code::onLogout:
            answer(static_cast<int32_t>(From::LogOut), "");
            break;
        case Code::switchAccount:
            answer(static_cast<int32_t>(From::onSwitchAccount), "");
            break;
        case Code::Pay:
            pay(msg);
            break;
        case Code::Gift:
            // Any code that is not empty is accepted and worth 100 coins; an empty one is answered
            // with 0.
            payload_.assign(msg.empty() ? R"({"propNumber":0,"propType":"coin","msg":"兑换码无效"})"
                                        : R"({"propNumber":100,"propType":"coin","msg":"兑换成功"})");
            answer(static_cast<int32_t>(From::onRedeemResult), payload_);
            break;
        case Code::ShowRewardedVideo:
        case Code::showHiddenVideo:
            playVideo(AdParams::AD_TYPE_VIDEO);
            break;
        case Code::ShowInterVideo:
            // With no ad ready only the load failure is sent, without the onResult that playVideo
            // gives in the same case.
            if (!adsReady()) {
                adResult(AdParams::AD_TYPE_INTERSTITIAL, AdParams::AD_LOAD_F);
                break;
            }
            adResult(AdParams::AD_TYPE_INTERSTITIAL, AdParams::AD_SHOW_S);
            adResult(AdParams::AD_TYPE_INTERSTITIAL, AdParams::AD_CLOSE, settings_.videoSeconds);
            answer(static_cast<int32_t>(From::onResult), "106", settings_.videoSeconds);
            break;
        case Code::ShowSplash:
            if (!adsReady()) {
                adResult(AdParams::AD_TYPE_SPLASH, AdParams::AD_LOAD_F);
                break;
            }
            adResult(AdParams::AD_TYPE_SPLASH, AdParams::AD_SHOW_S);
            // A splash closes by itself after this short step, not after the length of a video.
            adResult(AdParams::AD_TYPE_SPLASH, AdParams::AD_CLOSE, kAdStep);
            break;
        case Code::BannerAD:
            // Banner, native ad and float icon each report one status and no close: they count as
            // showing until the matching hide request.
            adResult(AdParams::AD_TYPE_BANNER, adsReady() ? AdParams::AD_SHOW_S : AdParams::AD_LOAD_F);
            break;
        case Code::HideBanner:
            adResult(AdParams::AD_TYPE_BANNER, AdParams::AD_HIDE);
            break;
        case Code::showBigNative:
            adResult(AdParams::AD_TYPE_NATIVE, adsReady() ? AdParams::AD_SHOW_S : AdParams::AD_LOAD_F);
            break;
        case Code::hideBigNative:
            adResult(AdParams::AD_TYPE_NATIVE, AdParams::AD_HIDE);
            break;
        case Code::ShowFloatIcon:
            adResult(AdParams::AD_TYPE_FLOAT_ICON, adsReady() ? AdParams::AD_SHOW_S : AdParams::AD_LOAD_F);
            break;
        case Code::HideFloatIcon:
            adResult(AdParams::AD_TYPE_FLOAT_ICON, AdParams::AD_HIDE);
            break;
        case Code::queryGameData:
            // The request text is sent back as the url, which lets the caller match the answer to
            // its question; the data is always empty.
            payload_.assign("{\"url\":");
            appendJsonText(payload_, msg);
            payload_.append(",\"data\":\"\"}");
            answer(static_cast<int32_t>(From::onResourceResult), payload_);
            break;
        case Code::setGameArchive: {
            // "<version>_<data>": the version never holds the separator, the data may.
            size_t cut = msg.find('_');
            // "3_a_b" gives version "3" and data "a_b". Without a separator the whole message is
            // the version and its archive becomes empty.
            std::string version = msg.substr(0, cut);
            std::string data = cut == std::string::npos ? std::string() : msg.substr(cut + 1);
            archives_[version] = data;
            storeArchives();
            archiveAnswer(data);
            break;
        }
        case Code::getGameArchive: {
            // An unknown version is answered with empty data, the same as an archive stored empty,
            // so the game cannot tell the two apart.
            auto it = archives_.find(msg);
            archiveAnswer(it == archives_.end() ? std::string() : it->second);
            break;
        }
        case Code::ClearGameArchive:
            // Erasing a version that is not held does nothing, but the file is still rewritten and
            // the answer still sent.
            archives_.erase(msg);
            storeArchives();
            archiveAnswer("");
            break;
        case Code::getBlockedWords: {
            bool contains = false;
            // A plain, case-sensitive substring search. Empty words are skipped because an empty
            // string is found in every text and would block them all.
            for (const auto& word : settings_.blockedWords)
                if (!word.empty() && msg.find(word) != std::string::npos) contains = true;
            answer(static_cast<int32_t>(From::OnSelectResult), contains ? "true_true" : "true_false");
            break;
        }
        case Code::Exit:
            // The native exit dialog, confirmed at once.
            QC_LOG_INFO("Channel simulator: exit confirmed");
            answer(static_cast<int32_t>(From::Exit), "");
            eng::Application::quit();
            break;
        // Codes without a case of their own get no answer, but they are in the history like the
        // rest.
        default:
            QC_LOG_INFO("Channel simulator: request {} noted", code);
            break;
    }
    return true;
}

// A false return means the name is unknown: `error` then says so and `out` is left alone. The ad
// flags all come from adsReady, the test the show requests use, so a flag read as true means a
// show request made under the same settings will succeed.
bool ChannelSimulator::queryBool(std::string_view method, bool& out, std::string& error) {
    if (method == kGetVideoFlag || method == kGetIntersFlag || method == kGetBigNativeFlag ||
        method == kGetNativeIntersFlag || method == kGetHiddenVideoFlag) {
        out = adsReady();
    } else if (method == kIsSupportExit) {
        out = true;
    } else if (method == kGetCustomSwitch) {
        out = false;
    } else {
        error = "no boolean query named " + std::string(method);
        return false;
    }
    return true;
}

// Same contract as queryBool, with a single known name whose value is always 0.
bool ChannelSimulator::queryInt(std::string_view method, int32_t& out, std::string& error) {
    if (method != kRequestChannelValue) {
        error = "no integer query named " + std::string(method);
        return false;
    }
    out = 0;
    return true;
}
