#pragma once
// The screen over the duel: the start group, the in-play HUD, the result panel, the continue offer,
// the shop group and the fade. It shows what the match hands it and runs the start request and the
// result buttons. The meta screens (hero, spin, daily gift, achievements, rewards) register their
// builders here and are built the first time their entry button opens them.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/coroutine/Coroutine.h"
#include "engine/tween/Tween.h"
#include "game/data/E_Behaviour.h"
#include "game/framework/IClientEventListener.h"

namespace eng {
class Animator;
class Camera;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace eng
class GameManager;
class ShopController;

class UIController : public E_Behaviour, public IClientEventListener {
  public:
    // Builds a screen's object tree under `parent` (the canvas) and returns its root, left hidden.
    using ScreenBuilder = std::function<eng::GameObject*(eng::Transform& parent)>;

    // Names the entry buttons open by.
    static constexpr std::string_view kScreenUpgrade = "Upgrade";
    static constexpr std::string_view kScreenSpin = "Spin";
    static constexpr std::string_view kScreenDailyGift = "DailyGift";
    static constexpr std::string_view kScreenAchievement = "AchievementPopup";
    static constexpr std::string_view kScreenShop = "ShopController";  // built inside shopGroup
    static constexpr std::string_view kScreenSetting = "Setting";
    static constexpr std::string_view kScreenVideoReward = "VideoRewardPopup";

    static constexpr int kContinueSeconds = 10;

    eng::Ref<GameManager> gameManager;
    eng::Ref<eng::GameObject> startGroup;
    eng::Ref<eng::GameObject> infoGroup;
    eng::Ref<eng::GameObject> btnTapToStart;
    eng::Ref<eng::Text> txtCoin;
    eng::Ref<eng::Animator> topGoldAnim;
    std::vector<eng::Ref<eng::GameObject>> objGameOver;
    eng::Ref<eng::Text> over_txtCoin;
    eng::Ref<eng::Text> over_txtBest;
    eng::Ref<eng::Text> over_txtScore;
    std::vector<eng::Ref<eng::GameObject>> objGameWin;
    eng::Ref<eng::GameObject> fade;
    eng::Ref<eng::Text> txtScore;
    int value = 0;
    bool is_count = false;
    int score = 0;
    eng::Ref<eng::GameObject> gameResult;
    eng::Ref<eng::Animator> animGroupStart;
    eng::Ref<eng::Camera> _camera;
    eng::Ref<eng::GameObject> shopGroup;
    eng::Ref<eng::Text> txtLevel;
    eng::Ref<eng::Image> fillHpBoss;
    eng::Ref<eng::GameObject> continuePopup;
    eng::Ref<eng::Text> txt_timeContinue;
    int count_timeContinue = 0;
    eng::Ref<ShopController> shopController;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    void OnClientEventHandler(ClientEventType type, ClientEventParams param) override;

    void onStart();
    void onClick_btnStart();
    void GameStart();
    void setScore(int score);
    void setTextCoin(int coinNum);
    void setTextLevel(int level);
    void setPerHpBoss(float per);
    void gameResultOnShow(bool isWin, int coin, int score, int highScore);
    void setValueTo(float _from, float _to, float _time, float timeDelay);
    void onShowContinue();
    void btn_cancelContinue();
    void btn_watchVideoToContinue();
    void onClickReplay();
    void onClickPlay();
    void onHome();
    void setFadePanel();
    void btn_openShop();
    void btn_openShopCoin();
    void btn_closeShop();
    // Camera size and scene brightness tweens of the shop and start framings.
    void setotherCamrera(float _from, float _to, float _time);
    void tweenCamOnUpdateCallBack(float newValue);
    void tweenColor(float _from, float _to, float _time);
    void tweenColorOnUpdateCallBack(float newValue);

    // Meta screens. A builder registered under a name replaces the earlier one; the registry outlives
    // scene reloads, the built screens do not.
    static void registerScreen(std::string name, ScreenBuilder builder);
    static bool hasScreen(std::string_view name);
    // Shows the named screen, building it first if this scene has not yet; an unregistered name
    // shows the "coming soon" placeholder. Returns the screen's root.
    eng::GameObject* openScreen(std::string_view name);
    // A screen this scene built itself, opened by name like the registered ones.
    void setBuiltScreen(std::string_view name, eng::GameObject* screen);
    // Where screens are built (the canvas); the scene sets it.
    eng::Ref<eng::Transform> screenParent;
    eng::Ref<eng::GameObject> placeholderPopup;
    // The shop's coin tab: the shop sets it when it is built (it knows its own tabs).
    std::function<void(int tab)> openShopTab;

  private:
    void OnCountTimeContinueGame();
    void stopContinueTimer();
    void openShop(bool coinTab);
    static std::map<std::string, ScreenBuilder, std::less<>>& screens();
    std::map<std::string, eng::Ref<eng::GameObject>, std::less<>> builtScreens_;
    eng::CoroutineHandle continueTimer_;
    eng::Tween countTween_;
    eng::Tween camSizeTween_, colorTween_;
};
