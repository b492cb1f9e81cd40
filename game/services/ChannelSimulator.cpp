#include "game/services/ChannelSimulator.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "game/framework/CoroutineHelper.h"
#include "game/services/AdParams.h"
#include "game/services/SDKInterfaceAndroid.h"
#include "game/services/U8SDKCallback.h"

namespace {

using Code = SDKInterfaceAndroid::SendAndroid;
using From = U8SDKCallback::FromAndroid;

std::string dump(const nlohmann::ordered_json& j) {
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

constexpr float kAdStep = 0.1f;  // real seconds between an ad's show and its life-cycle follow-ups

}  // namespace

ChannelSimulator::ChannelSimulator(Settings settings) : settings_(std::move(settings)) {
    eng::Application::setInternetReachability(settings_.network);
    loadArchives();
    answer(static_cast<int32_t>(From::InitSDKSuccessful), "");
}

void ChannelSimulator::setSettings(Settings settings) {
    settings_ = std::move(settings);
    eng::Application::setInternetReachability(settings_.network);
}

bool ChannelSimulator::online() const {
    return settings_.network != eng::NetworkReachability::NotReachable;
}

void ChannelSimulator::answer(int32_t type, const std::string& msg, float delay) {
    nlohmann::ordered_json envelope;
    envelope["type"] = type;
    envelope["msg"] = msg;
    std::string text = dump(envelope);
    auto deliver = [text] {
        eng::MainThreadDispatcher::sendMessage(std::string(kReceiverObject), std::string(kReceiverMethod),
                                               text);
    };
    // Real time: a video plays while the game stands at time scale 0.
    if (delay > 0)
        CoroutineHelper::DelayInvoke(deliver, delay, true);
    else
        deliver();
}

void ChannelSimulator::adResult(int32_t adType, int32_t adStatus, float delay) {
    nlohmann::ordered_json j;
    j["adCode"] = "sim";
    j["adSource"] = 0;
    j["adType"] = adType;
    j["adStatus"] = adStatus;
    j["error"] = adStatus == AdParams::AD_LOAD_F ? "no fill" : "";
    answer(static_cast<int32_t>(From::onAdResult), dump(j), delay);
}

void ChannelSimulator::playVideo(int32_t adType) {
    const auto outcome = static_cast<int32_t>(From::onResult);
    if (!adsReady()) {
        adResult(adType, AdParams::AD_LOAD_F);
        answer(outcome, "0");
        return;
    }
    adResult(adType, AdParams::AD_SHOW);
    adResult(adType, AdParams::AD_SHOW_S);
    float end = settings_.videoSeconds;
    if (settings_.videoOutcome == "1") adResult(adType, AdParams::AD_REWARD, end);
    answer(outcome, settings_.videoOutcome, end);
    adResult(adType, AdParams::AD_CLOSE, end);
}

void ChannelSimulator::pay(const std::string& msg) {
    auto request = nlohmann::json::parse(msg, nullptr, false);
    std::string productId;
    if (request.is_object()) {
        auto it = request.find("ProductId");
        if (it != request.end() && it->is_string()) productId = it->get<std::string>();
    }
    nlohmann::ordered_json result;
    if (productId.empty() || !online()) {
        QC_LOG_WARN("Channel simulator: payment refused ({})", productId.empty() ? "bad request" : "offline");
        result["payResult"] = 1;
        result["productId"] = productId;
        result["orderId"] = "";
    } else {
        char order[32];
        std::snprintf(order, sizeof order, "SIM-%06d", ++orders_);
        result["payResult"] = 0;
        result["productId"] = productId;
        result["orderId"] = order;
    }
    answer(static_cast<int32_t>(From::PayResult), dump(result));
}

void ChannelSimulator::loadArchives() {
    if (settings_.archiveFile.empty()) return;
    std::ifstream in(settings_.archiveFile, std::ios::binary);
    if (!in) return;  // nothing archived yet
    const auto stored = nlohmann::json::parse(in, nullptr, false);
    if (!stored.is_object()) {
        QC_LOG_WARN("Channel simulator: archive file {} is unreadable; starting with no archives",
                    settings_.archiveFile.string());
        return;
    }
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
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << dump(stored);
        if (!out.flush()) {
            QC_LOG_ERROR("Channel simulator: cannot write archive file {}", temp.string());
            return;
        }
    }
    std::error_code error;
    std::filesystem::rename(temp, settings_.archiveFile, error);
    if (error)
        QC_LOG_ERROR("Channel simulator: cannot replace archive file {} ({})", settings_.archiveFile.string(),
                     error.message());
}

void ChannelSimulator::archiveAnswer(const std::string& data) {
    nlohmann::ordered_json j;
    j["gameArchive"] = data;
    answer(static_cast<int32_t>(From::getGameArchive), dump(j));
}

bool ChannelSimulator::ReciveMessageFromGame(int32_t code, const std::string& msg, std::string&) {
    received_.emplace_back(code, msg);
    if (received_.size() > kHistory) received_.pop_front();
    switch (static_cast<Code>(code)) {
        case Code::Login:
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
        case Code::Gift: {
            nlohmann::ordered_json j;
            j["propNumber"] = msg.empty() ? 0 : 100;
            j["propType"] = "coin";
            j["msg"] = msg.empty() ? "兑换码无效" : "兑换成功";
            answer(static_cast<int32_t>(From::onRedeemResult), dump(j));
            break;
        }
        case Code::ShowRewardedVideo:
        case Code::showHiddenVideo:
            playVideo(AdParams::AD_TYPE_VIDEO);
            break;
        case Code::ShowInterVideo:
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
            adResult(AdParams::AD_TYPE_SPLASH, AdParams::AD_CLOSE, kAdStep);
            break;
        case Code::BannerAD:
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
        case Code::queryGameData: {
            nlohmann::ordered_json j;
            j["url"] = msg;
            j["data"] = "";
            answer(static_cast<int32_t>(From::onResourceResult), dump(j));
            break;
        }
        case Code::setGameArchive: {
            // "<version>_<data>": the version never holds the separator, the data may.
            size_t cut = msg.find('_');
            std::string version = msg.substr(0, cut);
            std::string data = cut == std::string::npos ? std::string() : msg.substr(cut + 1);
            archives_[version] = data;
            storeArchives();
            archiveAnswer(data);
            break;
        }
        case Code::getGameArchive: {
            auto it = archives_.find(msg);
            archiveAnswer(it == archives_.end() ? std::string() : it->second);
            break;
        }
        case Code::ClearGameArchive:
            archives_.erase(msg);
            storeArchives();
            archiveAnswer("");
            break;
        case Code::getBlockedWords: {
            bool contains = false;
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
        default:
            QC_LOG_INFO("Channel simulator: request {} noted", code);
            break;
    }
    return true;
}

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

bool ChannelSimulator::queryInt(std::string_view method, int32_t& out, std::string& error) {
    if (method != kRequestChannelValue) {
        error = "no integer query named " + std::string(method);
        return false;
    }
    out = 0;
    return true;
}
