#pragma once
// The one entry to ads, login, payment, analytics events, the cloud archive and the blocked-words
// check. It forwards every request to the channel back-end and fills the back-end's result slot of
// the request's kind with the caller's callbacks first, so only the latest requester of a kind hears
// the answer. It also runs the game-wide one-second ad countdown (RewardTimer) and the resume ads.
//
// While a rewarded video shows the game stands still (time scale 0); every outcome of that video
// sets it back to 1, and a video that cannot be shown never freezes it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture2D.h"
#include "game/framework/IClientEventListener.h"
#include "game/services/AdParams.h"

// The nine optional ad life-cycle callbacks of one request.
struct AdCallbacks {
    std::function<void()> onLoad;
    std::function<void()> onLoadSucess;
    std::function<void()> onLoadFailed;
    std::function<void()> onAdShow;
    std::function<void()> onAdShowSuccess;
    std::function<void()> onAdShowFailed;
    std::function<void()> onAdClicked;
    std::function<void()> OnAdClosed;
    std::function<void()> OnAdReward;

    // Calls the callback of the result's status when the result is of the request's own ad type,
    // then logs "======<kind>==========<callback>=======".
    void route(int32_t ownType, std::string_view kind, const AdParams& params) const;
};

class SDKManager final : public eng::Behaviour, public IClientEventListener {
  public:
    using Callback = std::function<void()>;
    using TextCallback = std::function<void(const std::string&)>;
    using BlockedWordsCallback = std::function<void(bool reqSuccess, bool isContain)>;

    static constexpr std::string_view kObjectName = "SDKManager";
    static constexpr std::string_view kNoNetwork = "请连接网络！";
    static constexpr std::string_view kNoAd = "暂时没有广告！";
    static constexpr int kAdCycleSeconds = 120;

    // Seconds the channel asks ads to wait after start-up; set once when the instance is made.
    static inline float mShowBannerOffestTime = 0;
    static inline float mShowIntersOffestTime = 0;

    float totalTime = 0;            // scaled seconds towards the next countdown step
    eng::Texture2D img_vignetting;  // the frame laid over a shared screenshot
    eng::Texture2D tempVignetting;  // its copy at the last screenshot's size

    // Creates the persistent "SDKManager" object and the native receiver on first use.
    static SDKManager& Instance();
    static bool HasInstance() { return _instance.valid(); }
    static void SetAdTimeOffest();
    // Wi-Fi/LAN or mobile data; nothing else counts as online.
    static bool IsOnline();

    void ShowBanner(const std::string& msg = "0", Callback onAdClicked = {}, Callback OnAdClosed = {});
    void HidenBanner();
    void ShowBigNative(AdCallbacks callbacks = {});
    void HidenBigNative();
    void ShowBigNativeInters();
    void ShowInters(Callback closesuccess, AdCallbacks callbacks = {});
    void ShowInters();
    // False when no video could be asked for (offline or none ready): the toast says why and neither
    // callback will ever run, so a caller waiting on one must stop waiting.
    bool ShowReward(Callback success, Callback fail = {}, AdCallbacks callbacks = {});
    bool ShowReward();
    void ShowHidenVideo(Callback success, Callback fail = {});
    void ShowHiddenVideo();
    void ShowFloatIcon(float x, float y, AdCallbacks callbacks = {});
    void HidenFloatIcon();
    void ShowNativeLucency(float posx, float posy);
    void HidenNativeLucency();
    void ShowSplash(AdCallbacks callbacks = {});
    // A finished video, as the reward placeholder reports it.
    void RewardVideoCallBack();
    bool IsInterFlag();
    bool IsVideoFlag();
    bool IsBigNativeFlag();
    bool IsNativeIntersFlag();
    void SelectmutualPush();
    void CentermutualPush();
    void HiddenMutualPush();

    void Login();
    void LogOut();
    void SwitchAccount();
    // Not logged in: a login starts instead and the payment is dropped.
    void Pay(int32_t Price, const std::string& ProductId, const std::string& ProductName,
             const std::string& ProductDesc);
    void SetPropDeliveredComplete(const std::string& orderId);
    void GetGift(const std::string& code);
    void Exit();
    void OpenMoreGame();
    void UmCustomeEvent(const std::string& eventName);
    void UmCustomeEvents(const std::string& eventName, const std::string& str);
    void QueryGameData(const std::string& url, TextCallback callback);
    void SetGameArchive(const std::string& id, const std::string& data, TextCallback callback);
    void GetGameArchive(const std::string& id, TextCallback callback);
    void ClearGameArchive(const std::string& id, TextCallback callback);
    // An empty text is checked as "default".
    void GetBlockedWords(const std::string& str, BlockedWordsCallback callback);
    int32_t RequestChannelValue();
    // The screenshot with the frame picture over it, written under the data folder and shared.
    bool ShareScreenshot(const eng::Texture2D& picture);
    eng::Texture2D CombineTextures(const eng::Texture2D& base, const eng::Texture2D& overlay);
    bool getCustomSwitch();

    // The application came back to the foreground.
    void OnResume();

    void start() override;
    void update() override;
    void onDestroy() override;
    void onApplicationPause(bool paused) override;
    void OnClientEventHandler(ClientEventType type, ClientEventParams param) override;

  private:
    void storeArchiveHandler(TextCallback callback);
    void tickCountdown(float deltaTime);

    bool registered_ = false;
    bool videoShowing_ = false;  // a rewarded video was requested and its outcome has not come
    static inline eng::Ref<SDKManager> _instance;
};
