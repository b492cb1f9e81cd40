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

namespace eng {
class Animator;
class GameObject;
class Image;
class LineRenderer;
}  // namespace eng
class DataHolder;
class Enemy;
class Hero;
class Platform;

// The few HUD pieces a round touches, until the HUD controller exists and takes this name.
struct MatchHud {
    eng::Ref<eng::Image> fillHpBoss;  // the boss bar's fill; its parent is the bar
    eng::Ref<eng::GameObject> startGroup;
};

class GameManager : public E_Behaviour, public IClientEventListener {
  public:
    static constexpr float kMinDrag = 0.35f;  // a doubled drag at or below this looses nothing
    static constexpr float kReachAbove = 7.f, kReachTopUp = 10.f, kReachBelow = 5.f;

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
    MatchHud ui_Controller;
    eng::Ref<Enemy> enemyIns;
    eng::Ref<eng::GameObject> targetCoinPosition;
    eng::Ref<eng::Animator> helpGroup;
    int score = 0;
    int coin = 0;
    int RewardCoin = 0;
    // Start the first round as soon as the entrance is over (the start button comes with the HUD).
    bool autoStart = true;

    void awake() override;
    void start() override;
    void onDestroy() override;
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
    void instanceObstales();  // no obstacles yet: nothing to place
    void setUpArchery();
    void setSpriteArchery(int id);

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
    // Position of the hero's platform in listPlatform (-1 when it is not there).
    int getNumOfCurentPlatform();
    // Colour of the platform after the hero's.
    eng::Color getColorNextPlatform();

    // Camera.
    void camVibrate();

    // The mission being played (missionNum clamped to the table), or nullptr without missions.
    const Mission* missionToPlay() const;

  private:
    // What the start button will do: the first round and the zoom from the close-up to play.
    void beginMatch();
    bool dotShowing() const;
    void showMarker(bool show);
    void placeLine(eng::Vec2 from, eng::Vec2 to);
    float cameraY() const;
    void takeEnemyForRound();
    bool skipEmptyMission();
};
