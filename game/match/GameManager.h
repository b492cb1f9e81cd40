#pragma once
// The match controller: runs the rounds of the current mission, takes the aiming gesture, keeps the
// staircase and shakes the camera. Its static flags tell the rest of the game whether a round is
// being fought (is_gameStart) and whether the camera follows (is_camMove).
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/data/E_Behaviour.h"
#include "game/data/MissionData.h"
#include "game/framework/IClientEventListener.h"

#include "engine/render/Sprite.h"
#include "game/framework/E_AudioClip.h"

namespace eng {
class Animator;
class AudioSource;
class GameObject;
class Image;
class LineRenderer;
class Text;
}  // namespace eng
class DataHolder;
class Enemy;
class Hero;
class ObstaclesBase;
class Person;
class Platform;
class PopupBase;
class ToolControl;
class UIController;

// One round's draw for the gift item: whether it is offered, and where and which.
struct GiftRoll {
    bool offered = false;
    bool floating = false;  // at x = 0 with its float animation; otherwise still at x
    float x = 0;
    float u = 0;  // height above the hero
    int id = 0;   // healing, fire arrow, shield, triple shot
};

class GameManager : public E_Behaviour, public IClientEventListener {
  public:
    static constexpr float kMinDrag = 0.35f;  // a doubled drag at or below this looses nothing
    static constexpr float kReachAbove = 7.f, kReachTopUp = 10.f, kReachBelow = 5.f;
    // The least sideways distance from the hero to the saw's middle. The saw hangs level with the
    // bow, which tilts no higher than about 55 degrees: a blade closer than about 0.9 covers every
    // arc the hero can shoot, and the round could only be lost.
    static constexpr float kSawClearance = 1.f;

    static inline bool is_gameStart = false;
    static inline bool is_camMove = false;

    eng::Ref<eng::GameObject> _camera;
    eng::Ref<eng::Animator> camAnim;
    eng::Ref<eng::GameObject> dotStart, dotEnd;
    eng::Ref<eng::LineRenderer> lineDot;
    // The dots drawn along the aim line (children of its object), spread evenly from start to end.
    std::vector<eng::Ref<eng::GameObject>> lineDots;
    eng::Vec2 pointStart;
    eng::Ref<Hero> hero;
    std::vector<eng::Ref<Platform>> listPlatform;
    int startSorting = 0;
    eng::Color colorStart = eng::Color::white();
    std::vector<eng::Color> colorStarts;
    eng::Ref<DataHolder> dataHolder;
    int currentRound = -1;
    Mission currentMission;
    eng::Ref<UIController> ui_Controller;
    eng::Ref<Enemy> enemyIns;
    eng::Ref<eng::GameObject> targetCoinPosition;
    eng::Ref<eng::Animator> helpGroup;
    eng::Ref<ToolControl> tool_healing, tool_FireArrow, tool_Protect, tool_X3;
    int score = 0;
    int coin = 0;
    // The coin banner of the level-end grants.
    eng::Ref<eng::GameObject> rewardParrent;
    eng::Ref<eng::Text> txtReward;
    eng::Ref<eng::Image> imgReward;
    eng::SpritePtr spr_coin;
    E_AudioClip e_AudioClip;
    eng::Ref<eng::AudioSource> audioSource;
    // The pop-up currently open (kept by the pop-up base); the back key closes it.
    static inline eng::Ref<PopupBase> popupBase;
    eng::Ref<eng::GameObject> quitGamePopup;
    eng::Ref<ObstaclesBase> obstaclesBase;
    eng::Ref<ObstaclesBase> shaw, wood, rope;
    eng::Ref<eng::GameObject> _objBtnGroup;
    eng::Ref<eng::GameObject> _objBtnWatchVideo;
    eng::Ref<eng::GameObject> _objRewardText;
    eng::Ref<eng::GameObject> _objCoinReweard;
    eng::Ref<eng::Text> _txtRewrad;
    int RewardCoin = 0;
    // Start the first round as soon as the entrance is over, as if the start button were tapped
    // (tests and benchmarks that are about the duel, not the start screen).
    bool autoStart = false;

    void awake() override;
    void start() override;
    void onDestroy() override;
    void update() override;
    void lateUpdate() override;

    // Rounds.
    void onStartGame();
    void nextRound();
    void gameWin();
    void gameLose();
    void wellcomeGame();
    void GameClose();
    void OnClientEventHandler(ClientEventType type, ClientEventParams param) override;
    void addScore(int num);
    void addCoin(int num);
    int getCoin() const { return coin; }
    void saveData();
    void instanceObstales();
    void setUpArchery();
    void setSpriteArchery(int id);
    void playAudio(const eng::AudioClipPtr& audioClip);
    void btn_QuitGame();
    // The Escape or B key released: closes the open pop-up, or offers to quit on the start screen.
    void onBackKey();

    // Power-ups: each use takes one from the stock, else 100 coins, else a rewarded video.
    void initTool();
    void btn_healing();
    void btn_FireArrow();
    void btnOnEnableProtect();
    void btn_x3Arrow();

    // After the match: the continue offer's outcomes, replay, level change, home and the win grants.
    void onWatchVideoToContinue();
    void btn_Continue();
    void onShowDialogGameLose();
    void CompleteMethod(bool completed);
    void onWatchVideoFail();
    void replay();
    void ResetLevel();
    void NextLevel();
    void btn_home();
    void onWatchVideoGetCoin();
    void watchVideoSuccess(bool complete);
    void watchVideoFail();
    void OnClickBtnNextLevel();
    void showRewardCoin(int num);

    // Aiming: the pointer's press, drag and release on the play area.
    void onClickDown();
    void onClickDrag();
    void onClickUp();
    void disableActiveDot();
    // The same gesture steps at a world point (the pointer's, for the three above).
    void pressAt(eng::Vec2 world);
    void dragTo(eng::Vec2 world);
    void release();
    // Force and unsigned angle from straight up (degrees, 0..180) of a drag `d`.
    static float dragForce(eng::Vec2 d);
    static float dragAngle(eng::Vec2 d);

    // Staircase.
    void createPlatform();
    void resetListPlatform();
    void updateListPlatform();
    Platform* getNextPlatform(Platform* platform);
    Platform* getPreviousPlatform(Platform* platform);
    // A fallen fighter's reset: the platform it landed on is not solid again, unless another fallen
    // fighter lies on it too (the first two rounds both land on the bottom platform).
    void releasePlatformCollider(Person& fighter);
    // Position of the hero's platform in listPlatform (-1 when it is not there).
    int getNumOfCurentPlatform();
    // Colour of the platform after the hero's.
    eng::Color getColorNextPlatform();

    // Camera.
    void camVibrate();

    // The mission being played (missionNum clamped to the table), or nullptr without missions.
    const Mission* missionToPlay() const;
    // The gift draw of a round, from the shared generator in the order r, r2, x, u, id.
    static GiftRoll rollGift(bool isBoss);

  private:
    // What the start button will do: the first round and the zoom from the close-up to play.
    void beginMatch();
    // The camera's size from `from` to `to` over 1 s (the start-screen close-up and the play view).
    void zoomCamera(float from, float to);
    bool dotShowing() const;
    void showMarker(bool show);
    void placeLine(eng::Vec2 from, eng::Vec2 to);
    float cameraY() const;
    void takeEnemyForRound();
    // Builds the enemies `rounds` will take that the pool cannot give yet (one per round of each
    // fighter class: a defeated enemy is stored only seconds after the next round began), so no
    // round change builds one. Kinds of one class share a rig and are dressed as each other.
    void stockEnemies(const std::vector<EnemyInfo>& rounds);
    // At scene start, enough of each fighter class for any mission of the table, so no mission's
    // start builds a figure either.
    void stockRoster();
    void dressStockForRounds(const std::vector<EnemyInfo>& rounds);
    // Bakes the mission's pictures before its rounds draw them (the bows, arrows, digits and gifts picked
    // only when shown included).
    void prebakeMission();
    bool skipEmptyMission();
    // Saved values the match cannot use (a mission index outside the table, negative stocks) are
    // logged and brought back in range before anything reads them.
    void repairSavedRecords();
    void rollGiftItem(bool isBoss);
    void stopMusic();
    // Pays for one use of a power-up: the stock, else the price in coins, else a rewarded (or hidden)
    // video; `apply` runs once paid.
    void payForTool(int& stock, bool hiddenVideo, bool freezeForVideo, void (*apply)(GameManager&));
    // The match back at the foot of the staircase with the camera at rest (replay and level change).
    void backToStart();
    // The start screen again for the mission missionNum selects (after a level change).
    void levelChange();
    // A continue video that cannot be shown ends the match: the defeat panel, game time running.
    void continueRefused();
    static bool videoReady();
    // The last win moved missionNum on (false when it was the last mission).
    bool missionAdvanced_ = false;
};
