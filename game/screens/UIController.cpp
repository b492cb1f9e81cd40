/*
 * Drives the interface around a match: it turns button presses and bus events into calls on
 * GameManager and shows the texts, panels and camera framing that follow. A start, by tap or by
 * the AutoStart event, goes through onClick_btnStart, which leads to the GameStart event at once
 * or by way of the skin offer; the controller listens for that event too and begins the match in
 * GameStart. Replay and next level send AutoStart after a delay and so join the same path. Tweens
 * and delayed calls that touch the controller hold a Ref and test it, as they can outlive it.
 */
#include "game/screens/UIController.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/GameTool.h"
#include "game/framework/CoroutineHelper.h"
#include "game/framework/EventManager.h"
#include "game/framework/Localization.h"
#include "game/framework/SoundManager.h"
#include "game/match/CameraMove.h"
#include "game/match/GameManager.h"
#include "game/match/Platform.h"
#include "game/services/SDKManager.h"

namespace {

constexpr float kFloatIconX = 0.7f, kFloatIconY = 0.15f;
constexpr float kAutoStartDelay = 1.5f;
// Both positions share x and z, so opening and closing the shop slides the camera 2.5 units along
// y and leaves its depth alone.
constexpr eng::Vec3 kShopCameraPosition{0, -2.5f, -10};
constexpr eng::Vec3 kHomeCameraPosition{0, 0, -10};
constexpr float kShopBrightness = 0.2f;

void show(const eng::Ref<eng::GameObject>& go, bool on) {
    if (eng::GameObject* g = go.get()) g->setActive(on);
}

// Tests the whole parent chain, so an object that is active itself but sits under a hidden parent
// counts as not showing. An unset reference does too.
bool showing(const eng::Ref<eng::GameObject>& go) {
    eng::GameObject* g = go.get();
    return g && g->activeInHierarchy();
}

// An unset animator, or a state it does not have, is passed over without effect.
void play(const eng::Ref<eng::Animator>& animator, std::string_view state) {
    eng::Animator* a = animator.get();
    if (a && a->hasState(state)) a->play(state);
}

void setText(const eng::Ref<eng::Text>& label, std::string text) {
    if (eng::Text* t = label.get()) t->setText(std::move(text));
}

// The callback captures nothing, so the event goes to whichever controller is registered when the
// delay ends, not necessarily the one that asked.
void sendAutoStartLater() {
    CoroutineHelper::DelayInvoke(
        [] { EventManager::Instance().DispatchClientEvent(ClientEventType::AutoStart); }, kAutoStartDelay,
        true);
}

}  // namespace

// The map is created on the first call, so a screen can be registered from another file's static
// initialiser whatever the order those run in. std::less<> lets lookups take a string_view without
// building a string.
std::map<std::string, UIController::ScreenBuilder, std::less<>>& UIController::screens() {
    static std::map<std::string, ScreenBuilder, std::less<>> registry;
    return registry;
}

void UIController::registerScreen(std::string name, ScreenBuilder builder) {
    screens()[std::move(name)] = std::move(builder);
}

bool UIController::hasScreen(std::string_view name) {
    return screens().contains(name);
}

void UIController::awake() {
    EventManager& bus = EventManager::Instance();
    bus.RegisterClientEventListener(ClientEventType::GameStart, this);
    bus.RegisterClientEventListener(ClientEventType::AutoStart, this);
}

// Mirrors awake: the bus was given this pointer there, so a registration added in awake needs its
// counterpart here before the object goes.
void UIController::onDestroy() {
    EventManager& bus = EventManager::Instance();
    bus.UnRegisterClientEventListener(ClientEventType::GameStart, this);
    bus.UnRegisterClientEventListener(ClientEventType::AutoStart, this);
}

void UIController::start() {
    if (eng::GameObject* group = startGroup.get()) animGroupStart = group->getComponent<eng::Animator>();
}

void UIController::OnClientEventHandler(ClientEventType type, ClientEventParams) {
    if (type == ClientEventType::AutoStart)
        onClick_btnStart();
    else if (type == ClientEventType::GameStart)
        GameStart();
}

void UIController::onStart() {
    show(btnTapToStart, true);
}

void UIController::onClick_btnStart() {
    show(btnTapToStart, false);
    play(animGroupStart, "startGroupClose");
    QC_LOG_INFO("开始游戏");
    GameTool::IsStartGame = true;
    GameTool::SetSkinPanleCount();
    int c = GameTool::GetSkinPanleCount();
    // Counts of 4, 8, 12 and so on lead to the offer. 0 is a multiple of 4 as well, and the lower
    // bound keeps it out.
    if (c >= 2 && c % 4 == 0) {
        // The trial-skin offer sends GameStart when it closes.
        EventManager::Instance().DispatchClientEvent(ClientEventType::ShowSkinPanel);
        return;
    }
    EventManager::Instance().DispatchClientEvent(ClientEventType::GameStart);
    // IsStartGame stays true while GameStart is dispatched and is dropped afterwards. On the offer
    // path above it is left true.
    GameTool::IsStartGame = false;
}

void UIController::GameStart() {
    QC_LOG_INFO("==============GameStart================");
    if (GameManager* gm = gameManager.get()) gm->onStartGame();
    eng::Ref<UIController> self = this;
    // The second gives the start group's closing animation time to play before the group is
    // hidden.
    delayFunction(1.f, [self] {
        if (UIController* ui = self.get()) {
            show(ui->startGroup, false);
            show(ui->infoGroup, true);
        }
    });
    EventManager::Instance().DispatchClientEvent(ClientEventType::StartShowInters);
    setotherCamrera(CameraMove::kStartScreenSize, CameraMove::cameraOrtho, 1.f);
}

void UIController::setScore(int s) {
    setText(txtScore, std::to_string(s));
}

void UIController::setTextCoin(int coinNum) {
    setText(txtCoin, std::to_string(coinNum));
    play(topGoldAnim, "coinAnimEff");
}

void UIController::setTextLevel(int level) {
    setText(txtLevel, Localization::GetString("hud_level_prefix") + std::to_string(level));
}

void UIController::setPerHpBoss(float per) {
    // Values outside 0 to 1 are cut to the ends, so a share below zero shows an empty bar.
    if (eng::Image* fill = fillHpBoss.get()) fill->setFillAmount(std::clamp(per, 0.f, 1.f));
}

// Shows one set of objects and hides the other, then starts the score count: setValueTo animates
// value from 0 to s over a second, and is_count makes update copy it to the label. setValueTo also
// resets value at once; one left over from an earlier, higher result would end the count on the
// first frame.
void UIController::gameResultOnShow(bool isWin, int coin, int s, int highScore) {
    score = s;
    show(gameResult, true);
    for (auto& go : objGameWin) show(go, isWin);
    for (auto& go : objGameOver) show(go, !isWin);
    setText(over_txtCoin, Localization::GetString("result_coin_prefix") + std::to_string(coin));
    setText(over_txtBest, Localization::GetString("result_best_prefix") + std::to_string(highScore));
    setValueTo(0, static_cast<float>(s), 1.f, 0);
    is_count = true;
}

// The running tween is killed first, as two tweens would both write value. The cast drops the
// fraction, so with a target of 50 a step of 49.8 still counts as 49.
void UIController::setValueTo(float _from, float _to, float _time, float timeDelay) {
    countTween_.kill();
    value = static_cast<int>(_from);
    eng::Ref<UIController> self = this;
    countTween_ = eng::Tweens::value(*this, _from, _to, _time,
                                     [self](float v) {
                                         if (UIController* ui = self.get()) ui->value = static_cast<int>(v);
                                     })
                      .setDelay(timeDelay)
                      .setEase(eng::Ease::OutQuad);
}

// Polls the tweened value each frame until it reaches score. The last pass writes score itself,
// plays the pop once and clears is_count; a score of 0 goes straight there.
void UIController::update() {
    if (!is_count) return;
    if (value < score) {
        setText(over_txtScore, std::to_string(value));
        return;
    }
    setText(over_txtScore, std::to_string(score));
    if (eng::Text* t = over_txtScore.get()) {
        eng::Transform& tr = t->transform();
        eng::Tweens::kill(tr);
        // Back to full size before the new pop, so that one cut off by the kill does not leave its
        // scale behind as the size to end on.
        tr.setLocalScale({1, 1, 1});
        eng::Tweens::scaleTo(tr, 1.5f, 0.5f).from().setEase(eng::Ease::InOutBack);
    }
    is_count = false;
}

void UIController::onShowContinue() {
    count_timeContinue = kContinueSeconds;
    setText(txt_timeContinue, std::to_string(count_timeContinue));
    show(continuePopup, true);
    // A timer still running from an earlier offer is stopped first; two loops would take two off
    // the count each second.
    stopContinueTimer();
    // Game time: while a video holds the time scale at 0 the count-down stands still.
    continueTimer_ = startCoroutine([](eng::Ref<UIController> self) -> eng::Coroutine {
        const eng::WaitForSeconds second{1.f};
        for (;;) {
            co_await second;
            UIController* ui = self.get();
            if (!ui) co_return;
            ui->OnCountTimeContinueGame();
        }
    }(this));
}

// Ten ticks take the count from 10 to 0, and the last one declines the offer by the same path as
// the cancel button.
void UIController::OnCountTimeContinueGame() {
    --count_timeContinue;
    setText(txt_timeContinue, std::to_string(std::max(count_timeContinue, 0)));
    if (count_timeContinue <= 0) btn_cancelContinue();
}

// Can be called with no timer running: the handle is cleared after a stop, so a repeated call
// finds nothing to do.
void UIController::stopContinueTimer() {
    if (continueTimer_) stopCoroutine(continueTimer_);
    continueTimer_ = {};
}

// Called by the count-down as well as by the button. IsGameFailed is set before the lose dialog is
// asked for, so code run from there already sees it.
void UIController::btn_cancelContinue() {
    GameTool::IsGameFailed = true;
    stopContinueTimer();
    show(continuePopup, false);
    if (GameManager* gm = gameManager.get()) gm->onShowDialogGameLose();
}

void UIController::btn_watchVideoToContinue() {
    // The count-down ends before the continue is requested; otherwise it could run out and ask for
    // the lose dialog after the player has chosen to go on.
    stopContinueTimer();
    show(continuePopup, false);
    if (GameManager* gm = gameManager.get()) gm->onWatchVideoToContinue();
}

void UIController::onClickReplay() {
    // A time scale left at 0 would freeze the new round.
    eng::Time::setTimeScale(1);
    GameTool::IsAutoStart = true;
    show(gameResult, false);
    if (GameManager* gm = gameManager.get()) {
        if (GameTool::IsGameSuccess)
            gm->ResetLevel();
        else
            gm->replay();
    }
    sendAutoStartLater();
}

void UIController::onClickPlay() {
    GameTool::IsAutoStart = true;
    show(gameResult, false);
    if (GameManager* gm = gameManager.get()) gm->NextLevel();
    SDKManager::Instance().ShowFloatIcon(kFloatIconX, kFloatIconY);
    sendAutoStartLater();
}

void UIController::onHome() {
    eng::Time::setTimeScale(1);
    SDKManager::Instance().ShowFloatIcon(kFloatIconX, kFloatIconY);
    EventManager::Instance().DispatchClientEvent(ClientEventType::ShowStarterPackagePanel);
    show(gameResult, false);
    if (GameManager* gm = gameManager.get()) gm->btn_home();
}

void UIController::setFadePanel() {
    QC_LOG_INFO("setFadePanel");
    if (eng::GameObject* f = fade.get()) {
        // Shown again from the start even when the last fade has not hidden itself yet.
        f->setActive(false);
        f->setActive(true);
    }
}

void UIController::btn_openShop() {
    openShop(false);
}

// Ignored while the start group is hidden or a match is running. Upgrade::openShopCoin enters here
// too, so its request falls under the same test.
void UIController::btn_openShopCoin() {
    if (!showing(startGroup) || GameManager::is_gameStart) return;
    openShop(true);
}

// Leaves the home framing for the shop's. is_camMove stays false from here until a second after
// btn_closeShop, which is also the length of the camera and colour tweens in both directions.
void UIController::openShop(bool coinTab) {
    GameManager::is_camMove = false;
    if (eng::Text* t = txtScore.get()) t->gameObject().setActive(false);
    if (GameManager* gm = gameManager.get(); gm && gm->_camera)
        eng::Tweens::moveTo(gm->_camera->transform(), kShopCameraPosition, 1.f);
    setotherCamrera(CameraMove::kStartScreenSize, CameraMove::kShopSize, 1.f);
    tweenColor(1.f, kShopBrightness, 1.f);
    play(animGroupStart, "startGroupClose");
    if (eng::GameObject* shop = shopGroup.get()) {
        shop->setActive(true);
        // Built on the first opening. The result is recorded even when null, so this branch does
        // not run the builder again, and hasScreen makes sure that the find below has an entry to
        // return.
        if (!builtScreens_.contains(kScreenShop) && hasScreen(kScreenShop)) {
            eng::GameObject* built = screens().find(kScreenShop)->second(shop->transform());
            if (built) built->setActive(true);
            builtScreens_[std::string(kScreenShop)] = built;
        }
        if (eng::Animator* a = shop->getComponent<eng::Animator>(); a && a->hasState("shopOpen"))
            a->play("shopOpen");
    }
    // Has to follow the build, because the shop sets openShopTab while it is being built; any
    // earlier and the first opening would find it empty.
    if (coinTab && openShopTab) openShopTab(1);
    show(infoGroup, false);
    eng::Ref<UIController> self = this;
    delayFunction(1.f, [self] {
        if (UIController* ui = self.get()) show(ui->startGroup, false);
    });
}

void UIController::btn_closeShop() {
    if (GameManager* gm = gameManager.get()) gm->setUpArchery();
    show(shopGroup, false);
    if (GameManager* gm = gameManager.get(); gm && gm->_camera)
        eng::Tweens::moveTo(gm->_camera->transform(), kHomeCameraPosition, 1.f);
    setotherCamrera(CameraMove::kShopSize, CameraMove::kStartScreenSize, 1.f);
    tweenColor(kShopBrightness, 1.f, 1.f);
    eng::Ref<UIController> self = this;
    // The score and the start group return when the one-second camera and colour tweens have run
    // their time.
    delayFunction(1.f, [self] {
        UIController* ui = self.get();
        if (!ui) return;
        GameManager::is_camMove = true;
        if (eng::Text* t = ui->txtScore.get()) t->gameObject().setActive(true);
        show(ui->startGroup, true);
        play(ui->animGroupStart, "startGroupOpen");
    });
    if (SoundManager* sound = SoundManager::ins.get()) sound->play_audioClick();
}

// Starts from the size passed in, not from the camera's current one, so a caller must name the
// framing it leaves or the view jumps. Killing the earlier tween keeps a single writer on the
// size.
void UIController::setotherCamrera(float _from, float _to, float _time) {
    camSizeTween_.kill();
    eng::Ref<UIController> self = this;
    camSizeTween_ = eng::Tweens::value(*this, _from, _to, _time, [self](float v) {
                        if (UIController* ui = self.get()) ui->tweenCamOnUpdateCallBack(v);
                    }).setEase(eng::Ease::OutQuad);
}

void UIController::tweenCamOnUpdateCallBack(float newValue) {
    if (eng::Camera* cam = _camera.get()) cam->setOrthographicSize(newValue);
}

void UIController::tweenColor(float _from, float _to, float _time) {
    colorTween_.kill();
    eng::Ref<UIController> self = this;
    colorTween_ = eng::Tweens::value(*this, _from, _to, _time, [self](float v) {
                      if (UIController* ui = self.get()) ui->tweenColorOnUpdateCallBack(v);
                  }).setEase(eng::Ease::OutQuad);
}

// Scales colorStart and not the colour on screen, so repeated steps do not compound: at 0.2 a
// channel of 0.5 becomes 0.1, and at 1 the starting colour returns. The front platform and the
// background get the same result and stay matched.
void UIController::tweenColorOnUpdateCallBack(float newValue) {
    GameManager* gm = gameManager.get();
    if (!gm) return;
    eng::Color c = gm->colorStart;
    eng::Color dimmed(c.r * newValue, c.g * newValue, c.b * newValue, 1);
    if (!gm->listPlatform.empty())
        if (Platform* bottom = gm->listPlatform.front().get()) bottom->setColor(dimmed);
    if (eng::Camera* cam = _camera.get()) cam->setBackgroundColor(dimmed);
}

// Replaces what was recorded under the name. A null entry makes openScreen turn to the registered
// builder.
void UIController::setBuiltScreen(std::string_view name, eng::GameObject* screen) {
    builtScreens_[std::string(name)] = screen;
}

// Looks for a root in turn among the built screens, the registered builders and the placeholder. A
// recorded screen whose object is gone reads as null and is built anew. The placeholder is not
// recorded under the name, so a builder registered later still gets its chance.
eng::GameObject* UIController::openScreen(std::string_view name) {
    auto built = builtScreens_.find(name);
    eng::GameObject* screen = built != builtScreens_.end() ? built->second.get() : nullptr;
    if (!screen) {
        auto builder = screens().find(name);
        eng::Transform* parent = screenParent.get();
        if (builder != screens().end() && parent) {
            screen = builder->second(*parent);
            if (!screen) QC_LOG_ERROR("Screen '{}' builder made nothing; the placeholder opens", name);
        }
        if (screen) builtScreens_[std::string(name)] = screen;
    }
    if (!screen) {
        screen = placeholderPopup.get();
        if (!screen) {
            QC_LOG_ERROR("Screen '{}' is not available and the scene has no placeholder", name);
            return nullptr;
        }
    }
    // Switched off and on, so that a screen already showing is opened afresh and not left as it
    // is.
    screen->setActive(false);
    screen->setActive(true);
    // Later siblings are drawn over earlier ones, so this brings the screen to the front. It is
    // limited to direct children of screenParent, as the order within another parent is not this
    // method's to change.
    if (eng::Transform* parent = screenParent.get(); parent && screen->transform().parent() == parent)
        screen->transform().setAsLastSibling();
    if (SoundManager* sound = SoundManager::ins.get()) sound->play_audioClick();
    return screen;
}
