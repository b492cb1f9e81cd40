/*
 * Keeps the callbacks of ad requests in one static record and installs back-end handlers that look
 * them up when an answer arrives, so a request with callbacks goes store, install, ask. Answers
 * come back either as AdParams, which pass through AdCallbacks::route or the banner handler, or as
 * short code strings that pick a stored callback. ShowInters, ShowReward and ShowHiddenVideo
 * without arguments reuse whatever the last full request stored. Engine events drive the rest:
 * start subscribes to ReturnGame, update advances the reward countdown, and a resume may show an
 * ad depending on flags held in TimerTool.
 */
#include "game/services/SDKManager.h"

#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/data/GameSetting.h"
#include "game/data/GameTool.h"
#include "game/data/Version.h"
#include "game/framework/EventManager.h"
#include "game/framework/Localization.h"
#include "game/framework/TimerTool.h"
#include "game/services/ScreenshotShare.h"
#include "game/services/ToastMgr.h"
#include "game/services/U8SDKCallback.h"
#include "game/services/U8SDKInterface.h"

namespace {

U8SDKInterface& backend() {
    return U8SDKInterface::Instance();
}

// Callers may leave a callback out, and calling an empty std::function throws
// std::bad_function_call, so an empty one is skipped here.
void run(const std::function<void()>& callback) {
    if (callback) callback();
}

void logRouted(std::string_view kind, std::string_view callbackName) {
    QC_LOG_INFO("======{}=========={}=======", kind, callbackName);
}

// The latest request of each ad kind. The back-end's slots hold small handlers that read these, so
// a request (one per panel shown) copies no callbacks into the heap.
struct AdRequests {
    SDKManager::Callback bannerClicked, bannerClosed;
    AdCallbacks native, inters, video, floatIcon, splash;
    // Kept apart from inters.OnAdClosed because it is answered through another slot: OnIntersClose
    // with code "106", not OnIntersResult with a close status.
    SDKManager::Callback intersClosed;
    // Outcome of the video, picked by the code string in OnRewardVideo. The life-cycle callbacks
    // in `video` are answered separately through OnVideoResult.
    SDKManager::Callback rewardSuccess, rewardFail;
};

// Built on first use and kept until the process ends, so the capture-free handlers can reach it at
// whatever time an answer arrives.
AdRequests& requests() {
    static AdRequests r;
    return r;
}

// Runs a stored callback that may make a new request of its own kind (replacing itself): the call
// runs on a moved-out copy, which goes back unless a new one took its place.
void runStored(SDKManager::Callback& stored) {
    // Swapping leaves the stored slot empty during the call, which is how the last step tells the
    // cases apart. If the callback asked for another ad of its kind, the slot is filled again and
    // the newer callback stays; if not, the old one returns and can run again on a later answer.
    SDKManager::Callback running;
    running.swap(stored);
    if (running) running();
    if (!stored) stored.swap(running);
}

}  // namespace

// Picks a member by status through a pointer, so running and logging are written once after the
// switch. A result of another ad type returns before that and leaves no log line. The line is
// written even when the chosen callback is empty, since run skips empties silently.
void AdCallbacks::route(int32_t ownType, std::string_view kind, const AdParams& params) const {
    if (params.adType != ownType) return;
    const std::function<void()>* callback = nullptr;
    std::string_view name;
    switch (params.adStatus) {
        case AdParams::AD_LOAD:
            callback = &onLoad, name = "onLoad";
            break;
        case AdParams::AD_LOAD_S:
            callback = &onLoadSucess, name = "onLoadSucess";
            break;
        case AdParams::AD_LOAD_F:
            callback = &onLoadFailed, name = "onLoadFailed";
            break;
        case AdParams::AD_SHOW:
            callback = &onAdShow, name = "onAdShow";
            break;
        case AdParams::AD_SHOW_S:
            callback = &onAdShowSuccess, name = "onAdShowSuccess";
            break;
        case AdParams::AD_SHOW_F:
            callback = &onAdShowFailed, name = "onAdShowFailed";
            break;
        case AdParams::AD_CLICK:
            callback = &onAdClicked, name = "onAdClicked";
            break;
        case AdParams::AD_CLOSE:
            callback = &OnAdClosed, name = "OnAdClosed";
            break;
        case AdParams::AD_REWARD:
            callback = &OnAdReward, name = "OnAdReward";
            break;
        default:
            return;  // hide, skip and unknown statuses
    }
    // The record may be replaced by its own callback; run a copy.
    auto copy = *callback;
    run(copy);
    logRouted(kind, name);
}

// The reference is stored before the callback receiver is initialised and the delays are chosen.
// Once it is set, later calls skip the whole block, so this setup isn't repeated while the
// instance lives. The object is also kept across scene loads.
SDKManager& SDKManager::Instance() {
    if (!_instance) {
        auto* go = eng::GameObject::create(std::string(kObjectName));
        _instance = go->addComponent<SDKManager>();
        U8SDKCallback::InitCallback();
        SetAdTimeOffest();
        eng::GameObject::dontDestroyOnLoad(go);
    }
    return *_instance;
}

void SDKManager::SetAdTimeOffest() {
    // A negative value marks a channel with no rule of its own; the function then returns and both
    // delays keep their current values, 0 by default. A matched channel gets the same delay for
    // banners and interstitials, for example 15 on DouYin.
    float offset = -1;
    if (Version::IsDouYin())
        offset = 15;
    else if (Version::IsXiaoMi() || Version::IsVivo() || Version::IsOppo())
        offset = 0;
    if (offset < 0) return;
    mShowBannerOffestTime = offset;
    mShowIntersOffestTime = offset;
}

bool SDKManager::IsOnline() {
    auto r = eng::Application::internetReachability();
    return r == eng::NetworkReachability::ReachableViaLocalAreaNetwork ||
           r == eng::NetworkReachability::ReachableViaCarrierDataNetwork;
}

// The callbacks and the handler are put in place before the Huawei test check, so in that mode the
// request still replaces the previous banner's callbacks although no banner is asked for.
void SDKManager::ShowBanner(const std::string& msg, Callback onAdClicked, Callback OnAdClosed) {
    requests().bannerClicked = std::move(onAdClicked);
    requests().bannerClosed = std::move(OnAdClosed);
    backend().OnBannerResult = [](const AdParams& params) {
        // Statuses other than click and close are dropped without a log line; the banner has no
        // life-cycle set to route them to.
        if (params.adType != AdParams::AD_TYPE_BANNER) return;
        if (params.adStatus == AdParams::AD_CLICK) {
            runStored(requests().bannerClicked);
            logRouted("ShowBanner", "onAdClicked");
        } else if (params.adStatus == AdParams::AD_CLOSE) {
            runStored(requests().bannerClosed);
            logRouted("ShowBanner", "OnAdClosed");
        }
    };
    if (GameSetting::Instance().IsHuaweiTest()) return;
    // A banner and a big native ad are not meant to be up together, so both are hidden before the
    // new banner is requested. ShowBigNative does the same from its side.
    HidenBanner();
    HidenBigNative();
    backend().ShowBanner(msg);
}

void SDKManager::HidenBanner() {
    backend().HideBanner();
}

// The callbacks replace the earlier ones even if the flag check then skips the ad; in that case
// nothing is hidden either, so an ad already on screen stays. Hiding comes before showing, since
// the other order would take down the ad just requested.
void SDKManager::ShowBigNative(AdCallbacks callbacks) {
    requests().native = std::move(callbacks);
    backend().OnNativeResult = [](const AdParams& params) {
        requests().native.route(AdParams::AD_TYPE_NATIVE, "ShowBigNative", params);
    };
    if (!GameSetting::Instance().IsHuaweiTest() && backend().getBigNativeFlag()) {
        HidenBigNative();
        HidenBanner();
        backend().showBigNative();
    }
}

void SDKManager::HidenBigNative() {
    backend().hideBigNative();
}

// Takes no callbacks and leaves the stored ones alone. Without a ready ad the call does nothing
// and tells nobody.
void SDKManager::ShowBigNativeInters() {
    if (backend().getNativeIntersFlag()) backend().showNativeInters();
}

// Fills both answer paths, then hands over to the overload without arguments. If the back-end has
// no interstitial ready, that overload returns quietly and `closesuccess` stays stored, where a
// later ShowInters() from OnResume can still lead to it.
void SDKManager::ShowInters(Callback closesuccess, AdCallbacks callbacks) {
    requests().inters = std::move(callbacks);
    requests().intersClosed = std::move(closesuccess);
    backend().OnIntersResult = [](const AdParams& params) {
        requests().inters.route(AdParams::AD_TYPE_INTERSTITIAL, "ShowInters", params);
    };
    backend().OnIntersClose = [](const std::string& code) {
        // Other codes are ignored here, so `closesuccess` runs for "106" alone.
        if (code == "106") runStored(requests().intersClosed);
    };
    ShowInters();
}

void SDKManager::ShowInters() {
    if (backend().getIntersFlag()) backend().ShowInters();
}

// Stores the life-cycle callbacks and the two outcomes, then lets the overload without arguments
// do the checks. The slots are overwritten before those checks, so a request that returns false
// has already displaced the callbacks of an earlier one.
bool SDKManager::ShowReward(Callback success, Callback fail, AdCallbacks callbacks) {
    requests().video = std::move(callbacks);
    requests().rewardSuccess = std::move(success);
    requests().rewardFail = std::move(fail);
    backend().OnVideoResult = [](const AdParams& params) {
        requests().video.route(AdParams::AD_TYPE_VIDEO, "ShowReward", params);
    };
    // The handler stays in the back-end's slot and may be called after this component is gone, so
    // it holds a Ref it can test and not a bare `this`.
    eng::Ref<SDKManager> self(this);
    backend().OnRewardVideo = [self](const std::string& code) {
        if (code == "1")
            runStored(requests().rewardSuccess);
        else if (code == "0")
            runStored(requests().rewardFail);
        // Every outcome of the video that froze the game restarts it. The record stays in its slot,
        // and the same message code also reports interstitial closes ("106"): those must not
        // restart a game that stands still for another reason (the pause panel shows one).
        if (!self || self->videoShowing_) eng::Time::setTimeScale(1);
        // Cleared after the first answer, so a later code on the same slot, such as "106" from an
        // interstitial, no longer touches the time scale.
        if (self) self->videoShowing_ = false;
    };
    return ShowReward();
}

// The checks run in order: network, then a ready video, then the freeze. Both refusals return
// before the time scale is changed, so false means the game's speed is as it was. The network is
// checked first, so an offline player sees the network toast whatever the video flag says.
bool SDKManager::ShowReward() {
    if (!IsOnline()) {
        QC_LOG_INFO("{}", kNoNetwork);
        ToastMgr::Show(Localization::GetStringOr("toast_no_network", kNoNetwork));
        return false;
    }
    if (!backend().getVideoFlag()) {
        QC_LOG_INFO("{}", kNoAd);
        ToastMgr::Show(Localization::GetStringOr("toast_no_ads", kNoAd));
        return false;
    }
    // Frozen before the request: a back-end that answers inside the call (no-ad builds, a failed
    // show) then leaves the game running again instead of frozen for good.
    eng::Time::setTimeScale(GameSetting::Instance().IsNoAd() ? 1.f : 0.f);
    // Set before the back-end is called for the same reason as the freeze: an answer given inside
    // ShowReward must find it true, or the handler would leave the time scale at 0.
    videoShowing_ = true;
    backend().ShowReward();
    return true;
}

// Unlike ShowReward, this never freezes the game, and so its handler leaves the time scale alone.
void SDKManager::ShowHidenVideo(Callback success, Callback fail) {
    // The hidden video shares the rewarded video's answer slot and so its stored outcome.
    requests().rewardSuccess = std::move(success);
    requests().rewardFail = std::move(fail);
    backend().OnRewardVideo = [](const std::string& code) {
        if (code == "1")
            runStored(requests().rewardSuccess);
        else if (code == "0")
            runStored(requests().rewardFail);
    };
    ShowHiddenVideo();
}

// The handler must already be installed, because the unavailable case answers through it at once.
// Offline, for instance, "0" goes to OnRewardVideo, which runs the stored `fail` before this
// function returns. A caller must therefore be ready for `fail` to run inside its own call.
void SDKManager::ShowHiddenVideo() {
    if (IsOnline() && backend().getHiddenVideoFlag()) {
        backend().ShowHiddenVideo();
        return;
    }
    // A hidden video that cannot play ends as not watched, so the flow waiting on it goes on.
    QC_LOG_INFO("Hidden video not available; it counts as not watched");
    U8SDKInterface::call(backend().OnRewardVideo, std::string("0"));
}

void SDKManager::ShowFloatIcon(float x, float y, AdCallbacks callbacks) {
    requests().floatIcon = std::move(callbacks);
    backend().OnFloatIconResult = [](const AdParams& params) {
        requests().floatIcon.route(AdParams::AD_TYPE_FLOAT_ICON, "ShowFloatIcon", params);
    };
    backend().ShowFloatIcon(x, y);
}

void SDKManager::HidenFloatIcon() {
    backend().HideFloatIcon();
}

void SDKManager::ShowNativeLucency(float posx, float posy) {
    backend().ShowNativeLucency(posx, posy);
}

void SDKManager::HidenNativeLucency() {
    backend().HideNativeLucency();
}

// The default argument is an empty set, so a plain ShowSplash(), as OnResume makes it, also clears
// the callbacks of an earlier splash request.
void SDKManager::ShowSplash(AdCallbacks callbacks) {
    requests().splash = std::move(callbacks);
    backend().OnSplashResult = [](const AdParams& params) {
        requests().splash.route(AdParams::AD_TYPE_SPLASH, "ShowSplash", params);
    };
    backend().ShowSplash();
}

// Feeds the code of a watched video into the slot a real answer uses, so the stored success
// callback and any time scale reset run through the same handler.
void SDKManager::RewardVideoCallBack() {
    U8SDKInterface::call(backend().OnRewardVideo, std::string("1"));
}

bool SDKManager::IsInterFlag() {
    return backend().getIntersFlag();
}
bool SDKManager::IsVideoFlag() {
    return backend().getVideoFlag();
}
bool SDKManager::IsBigNativeFlag() {
    return backend().getBigNativeFlag();
}
bool SDKManager::IsNativeIntersFlag() {
    return backend().getNativeIntersFlag();
}
// This call and the two after it share one back-end method and differ in the number they pass.
void SDKManager::SelectmutualPush() {
    backend().CentermutualPush(2);
}
void SDKManager::CentermutualPush() {
    backend().CentermutualPush(1);
}
void SDKManager::HiddenMutualPush() {
    backend().CentermutualPush(3);
}

// The login flag belongs to U8SDKCallback; this class reads it to choose a path and doesn't set
// it. LogOut and Pay test the same flag.
void SDKManager::Login() {
    if (U8SDKCallback::IsLogin) {
        QC_LOG_INFO("玩家已经登录");
        return;
    }
    backend().Login();
}

void SDKManager::LogOut() {
    if (U8SDKCallback::IsLogin) backend().Logout();
}

void SDKManager::SwitchAccount() {
    backend().switchAccount();
}

void SDKManager::Pay(int32_t Price, const std::string& ProductId, const std::string& ProductName,
                     const std::string& ProductDesc) {
    if (U8SDKCallback::IsLogin)
        backend().Pay(Price, ProductId, ProductName, ProductDesc);
    else
        backend().Login();
}

void SDKManager::SetPropDeliveredComplete(const std::string& orderId) {
    backend().SetPropDeliveredComplete(orderId);
}
void SDKManager::GetGift(const std::string& code) {
    backend().Gift(code);
}
void SDKManager::Exit() {
    backend().Exit();
}
void SDKManager::OpenMoreGame() {
    backend().OpenMoreGame();
}
void SDKManager::UmCustomeEvent(const std::string& eventName) {
    backend().UmCustomEvent(eventName);
}
void SDKManager::UmCustomeEvents(const std::string& eventName, const std::string& str) {
    backend().UmCustomEvents(eventName, str);
}

void SDKManager::QueryGameData(const std::string& url, TextCallback callback) {
    backend().OnResourceResult = std::move(callback);
    backend().queryGameData(url);
}

// Saving, loading and clearing share this one slot, so a second archive request made before the
// first is answered takes over its answer. The callback is owned by the handler itself and not by
// the request record.
void SDKManager::storeArchiveHandler(TextCallback callback) {
    backend().OnGameArchiveResult = [callback = std::move(callback)](const std::string& msg) {
        // With exceptions turned off, malformed text yields a discarded value, which is not an
        // object and so ends in the error branch below. The callback doesn't run in that case.
        auto j = nlohmann::json::parse(msg, nullptr, false);
        auto it = j.is_object() ? j.find("gameArchive") : j.end();
        if (!j.is_object() || it == j.end()) {
            QC_LOG_ERROR("Archive result without \"gameArchive\" ignored");
            return;
        }
        // A string value is passed on without its quotes, and another kind as compact JSON:
        // {"gameArchive":{"lv":3}} gives the text {"lv":3}. The replace handler substitutes
        // invalid UTF-8, where the default one would throw.
        std::string text = it->is_string()
                               ? it->get<std::string>()
                               : it->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        if (callback) callback(text);
    };
}

void SDKManager::SetGameArchive(const std::string& id, const std::string& data, TextCallback callback) {
    // Installed before the request goes out, so an answer given during the call already finds this
    // caller's handler. The other two archive calls keep the same order.
    storeArchiveHandler(std::move(callback));
    backend().setGameArchive(id, data);
}

void SDKManager::GetGameArchive(const std::string& id, TextCallback callback) {
    storeArchiveHandler(std::move(callback));
    backend().getGameArchive(id);
}

void SDKManager::ClearGameArchive(const std::string& id, TextCallback callback) {
    storeArchiveHandler(std::move(callback));
    backend().ClearGameArchive(id);
}

void SDKManager::GetBlockedWords(const std::string& str, BlockedWordsCallback callback) {
    backend().OnBlockedWordsResult = std::move(callback);
    backend().getBlockedWords(str.empty() ? std::string("default") : str);
}

int32_t SDKManager::RequestChannelValue() {
    return backend().requestChannelValue();
}

bool SDKManager::ShareScreenshot(const eng::Texture2D& picture) {
    return ScreenshotShare::ShareScreenshot(picture, img_vignetting);
}

// Overwrites tempVignetting with the overlay at the base's size. ShareScreenshot doesn't go
// through here and leaves that member unchanged.
eng::Texture2D SDKManager::CombineTextures(const eng::Texture2D& base, const eng::Texture2D& overlay) {
    return ScreenshotShare::CombineTextures(base, overlay, tempVignetting);
}

bool SDKManager::getCustomSwitch() {
    return backend().getCustomSwitch();
}

// A false flag means one resume is let through without an ad. ReturnGame clears it, the next
// resume sets it back to true and shows nothing, and the one after that shows the ad: an
// interstitial on the first pair of channels, a splash on the second. Other channels get no resume
// ad.
void SDKManager::OnResume() {
    GameSetting& setting = GameSetting::Instance();
    if (setting.IsXiaoMi() || setting.IsTiTaok()) {
        if (TimerTool::IsFirstShowInters)
            ShowInters();
        else
            TimerTool::IsFirstShowInters = true;
    } else if (setting.IsOppo() || setting.IsVivo()) {
        if (TimerTool::IsFirstShowSplash)
            ShowSplash();
        else
            TimerTool::IsFirstShowSplash = true;
    }
}

void SDKManager::onApplicationPause(bool paused) {
    if (!paused) OnResume();
}

void SDKManager::start() {
    GlobalObject<EventManager>::Instance().RegisterClientEventListener(ClientEventType::ReturnGame, this);
    registered_ = true;
}

// Unregisters only after start has registered, and asks HasInstance first because the EventManager
// may already be gone during shutdown.
void SDKManager::onDestroy() {
    if (registered_ && EventManager::HasInstance())
        GlobalObject<EventManager>::Instance().UnRegisterClientEventListener(ClientEventType::ReturnGame,
                                                                             this);
    registered_ = false;
    // The facade lives for the process; losing it ends the game (never the case at teardown).
    if (eng::Engine::exists() && !eng::Engine::get().tearingDown()) eng::Application::quit();
}

// Clears the flag that OnResume tests, so that the next return to the foreground shows no ad.
void SDKManager::OnClientEventHandler(ClientEventType type, ClientEventParams) {
    if (type != ClientEventType::ReturnGame) return;
    if (Version::IsXiaoMi() || Version::IsDouYin())
        TimerTool::IsFirstShowInters = false;
    else if (Version::IsOppo() || Version::IsVivo())
        TimerTool::IsFirstShowSplash = false;
}

// The exit key is honoured on Android alone. The countdown advances by scaled time, so it stands
// still while a video holds the time scale at 0.
void SDKManager::update() {
    if (eng::Application::platform() == eng::RuntimePlatform::Android &&
        eng::Input::getKeyUp(eng::Key::Escape))
        Exit();
    tickCountdown(eng::Time::deltaTime());
}

// Adds up frame times until a full second is reached, then takes one step. A call makes at most
// one step and totalTime restarts from 0, so a single frame of 2.5 s lowers ADTime by 1 and drops
// the rest. An ADTime of 0 or less on entry keeps the countdown off.
void SDKManager::tickCountdown(float deltaTime) {
    if (GameTool::ADTime <= 0) return;
    totalTime += deltaTime;
    if (totalTime < 1.0f) return;
    GameTool::ADTime -= 1;
    // "{0:d2}:{1:d2}", whole minutes and remaining seconds; short enough for the text's inline
    // buffer, so the once-a-second step allocates nothing.
    char text[16];
    // With ADTime lowered from 95 to 94, the text is 94 / 60 = 1 and 94 % 60 = 34, so "01:34".
    std::snprintf(text, sizeof text, "%02d:%02d", GameTool::ADTime / 60, GameTool::ADTime % 60);
    const std::array<ClientEventParam, 1> param{std::string(text)};
    GlobalObject<EventManager>::Instance().DispatchClientEvent(ClientEventType::RewardTimer, param);
    totalTime = 0;
    // Tested after the dispatch, so listeners receive "00:00" before the next cycle starts. With
    // ADTime back at 120, the following step sends "01:59".
    if (GameTool::ADTime <= 0) {
        GameTool::ADTime = kAdCycleSeconds;
        QC_LOG_INFO("发放奖励");
    }
}
