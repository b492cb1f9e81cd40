/*
 * Runs a match from scene start to result. A mission is a list of rounds with one enemy each:
 * onStartGame copies the list and readies the fighters, nextRound steps through it, and gameWin or
 * gameLose ends it. Enemies and platforms come from ObjectPooling and are stocked ahead in start.
 * Aiming goes press, drag, release, with the marker's visibility as the record of an accepted
 * press. Coins are counted in this object and reach the saved record through saveData. Several
 * panels are timed with delayFunction, and replay and levelChange rely on those delays running
 * after backToStart.
 */
#include "game/match/GameManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/DataHolder.h"
#include "game/data/EnemyRoster.h"
#include "game/data/GameTool.h"
#include "game/fighters/Arrow.h"
#include "game/fighters/BoxTrigger.h"
#include "game/fighters/Coin.h"
#include "game/fighters/Enemy.h"
#include "game/fighters/EnemyWardrobe.h"
#include "game/fighters/Hero.h"
#include "game/fighters/ItemEarn.h"
#include "game/fighters/NumberSpr.h"
#include "game/fighters/ObjectPooling.h"
#include "game/fighters/ObstaclesBase.h"
#include "game/framework/EventManager.h"
#include "game/framework/SoundManager.h"
#include "game/match/CameraMove.h"
#include "game/match/GameConfig.h"
#include "game/match/Platform.h"
#include "game/match/ToolControl.h"
#include "game/screens/NotificationPopup.h"
#include "game/screens/PopupBase.h"
#include "game/screens/UIController.h"
#include "game/services/CloudArchive.h"
#include "game/services/SDKManager.h"
#include "game/services/ToastMgr.h"
#include "game/services/U8SDKInterface.h"

using namespace eng;

namespace {
constexpr float kRadToDeg = 57.29577951308232f;
constexpr std::string_view kEnemyPrefix = "Enemies/";
// A missed arrow is given back once it is this far below the camera (out of sight at any zoom).
constexpr float kArrowFloorBelowCamera = 8.f;
constexpr Vec3 kCameraHome{0, 0, -10};
// Seconds from the end of the match. The win panel comes first and its buttons three seconds after
// it; the two delays are started together in gameWin, so changing one does not move the other.
constexpr float kWinPanelDelay = 3.f, kWinButtonsDelay = 6.f, kContinueOfferDelay = 1.f;
constexpr float kReplayStartDelay = 1.5f, kStartScreenDelay = 1.2f;
constexpr int kGrantCoins = 100;  // the win panel's grants, times GameTool::RewardRate
constexpr const char* kVideoNotReady = "Video not ready. \n Please comeback later! ";
// The trial-skin offer opens on every fourth start request (from the second count on).
bool trialSkinTurn(int c) {
    // Counts 4, 8, 12 open it. Zero also divides evenly by 4, and the lower bound is what keeps a
    // count of 0 from opening the offer.
    return c >= 2 && c % 4 == 0;
}
// An empty reference is skipped, so a scene may leave out any panel that is shown or hidden
// through here.
void setShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* go = object.get()) go->setActive(shown);
}
}  // namespace

// ---- Lifecycle ------------------------------------------------------------------------------------

namespace {
// One list serves both registering in awake and unregistering in onDestroy, so the two cannot
// drift apart. A type added here also needs its case in OnClientEventHandler.
constexpr ClientEventType kHeard[] = {ClientEventType::ChangeSprite, ClientEventType::ReplayGame,
                                      ClientEventType::GameClose, ClientEventType::ShowRewardContent};
}  // namespace

void GameManager::awake() {
    for (ClientEventType type : kHeard) EventManager::Instance().RegisterClientEventListener(type, this);
    if (Hero* h = hero.get()) h->gameManager = this;
    // is_camMove is static and outlives this object, so a reloaded scene would otherwise begin
    // with the value the last one left.
    is_camMove = false;
    is_gameStart = false;
    if (!colorStarts.empty())
        colorStart = colorStarts[static_cast<size_t>(Random::range(0, static_cast<int>(colorStarts.size())))];
    if (!dataHolder) dataHolder = DataHolder::Instance();
}

void GameManager::start() {
    if (!dataHolder) dataHolder = DataHolder::Instance();
    if (!e_AudioClip.gameWin && !e_AudioClip.gameLose) e_AudioClip = E_AudioClip::Load();
    // The result sounds play from the controller's own object unless the scene gave another source.
    if (!audioSource) audioSource = gameObject().addComponent<AudioSource>();
    // Comes before anything reads the record: the level label, the power-up counts in initTool and
    // the roster's starting mission all use the numbers this puts right.
    repairSavedRecords();
    coin = dataHolder ? dataHolder->gameData.coin : 0;
    // Adds nothing; it is called to push the loaded balance to the coin label and the power-up
    // buttons. A zero does not count as earned gold.
    addCoin(0);
    score = 0;
    UIController* ui = ui_Controller.get();
    if (ui) ui->setScore(0);
    if (ui && dataHolder) ui->setTextLevel(dataHolder->gameData.missionNum + 1);
    initTool();
    createPlatform();
    stockRoster();
    setUpArchery();
    if (Hero* h = hero.get()) h->init();
    wellcomeGame();
}

// Brings a saved record back into the range the rest of the code assumes. With 10 missions and a
// saved missionNum of 12, the index becomes 9, and the log speaks of mission 13 and mission 10
// because it counts from one. An empty mission list skips the clamp, which would have an upper
// bound below its lower one. The changes stay in memory until the next writePre.
void GameManager::repairSavedRecords() {
    if (!dataHolder) return;
    GameData& g = dataHolder->gameData;
    const int missions = static_cast<int>(dataHolder->missionData.missions.size());
    if (missions > 0 && (g.missionNum < 0 || g.missionNum > missions - 1)) {
        const int clamped = std::clamp(g.missionNum, 0, missions - 1);
        QC_LOG_WARN("GameManager: saved mission {} is outside the {} missions; playing mission {}",
                    g.missionNum + 1, missions, clamped + 1);
        g.missionNum = clamped;
    }
    // The count is a reference, so setting it to 0 below changes the game data itself, even
    // through a const Stock.
    struct Stock {
        int& count;
        const char* name;
    };
    const Stock stocks[] = {{g.numHealing, "numHealing"},
                            {g.numFireArrow, "numFireArrow"},
                            {g.numProtect, "numProtect"},
                            {g.numX3, "numX3"}};
    for (const Stock& s : stocks) {
        if (s.count >= 0) continue;
        QC_LOG_WARN("GameManager: saved power-up stock {} is {}; counted as 0", s.name, s.count);
        s.count = 0;
    }
}

void GameManager::update() {
    if (Input::getKeyUp(Key::Escape) || Input::getKeyUp(Key::B)) onBackKey();
}

// An open popup takes the key first and nothing else happens. The quit question is shown only on a
// visible start screen with no match running, so the key does nothing in the middle of a fight.
void GameManager::onBackKey() {
    if (PopupBase* popup = popupBase.get()) {
        popup->onClose();
        return;
    }
    UIController* ui = ui_Controller.get();
    GameObject* startScreen = ui ? ui->startGroup.get() : nullptr;
    if (startScreen && startScreen->activeInHierarchy() && !is_gameStart) setShown(quitGamePopup, true);
}

void GameManager::onDestroy() {
    // The event manager may already be gone when the scene is torn down, hence the question before
    // Instance() is used.
    if (EventManager::HasInstance())
        for (ClientEventType type : kHeard)
            EventManager::Instance().UnRegisterClientEventListener(type, this);
    is_gameStart = false;
    is_camMove = false;
}

void GameManager::lateUpdate() {
    // The floor climbs with the camera but never sinks under kBoundBottom. With the camera at y 20
    // it is 12, as long as kBoundBottom is lower than that.
    Arrow::floorY = std::max(Arrow::kBoundBottom, cameraY() - kArrowFloorBelowCamera);
}

// ---- Rounds ---------------------------------------------------------------------------------------

void GameManager::wellcomeGame() {
    // Brings the hero in and hands over to the start screen. The hero drops from y 10 to the first
    // platform in 0.5 s, the sound plays at 0.3 s, and at 1.0 s the camera follow and the start
    // screen begin; with autoStart the match begins then too. Without a hero nothing here runs,
    // the music included. Used for the first entry and again by replay and levelChange.
    Hero* h = hero.get();
    if (!h) return;
    Transform& t = h->transform();
    t.setLocalScale({0.14f, 0.14f, 1});
    t.setPosition({-1, 10, 0});
    Tweens::moveTo(t, {0, GameConfig::posYHeroTheFirst, 0}, 0.5f).setEase(Ease::Linear);
    h->playAnim("startGame");
    delayFunction(0.3f, [this] {
        if (Hero* hh = hero.get()) hh->playAudio(hh->audio_start);
    });
    // The follow waits until the fall is over. With the hero at y 10 the camera's goal would be
    // 11, and it would set off upwards to meet him.
    delayFunction(1.0f, [this] {
        is_camMove = true;
        UIController* ui = ui_Controller.get();
        if (ui) ui->onStart();
        if (!autoStart) return;
        if (ui)
            ui->onClick_btnStart();
        else
            beginMatch();
    });
    if (SoundManager* sound = SoundManager::ins.get())
        if (AudioSource* music = sound->bg_audioSource.get())
            if (!music->isPlaying()) music->play();
}

void GameManager::beginMatch() {
    onStartGame();
    zoomCamera(CameraMove::kStartScreenSize, CameraMove::cameraOrtho);
}

void GameManager::zoomCamera(float from, float to) {
    // The tween lasts a second, and the camera can be destroyed within it, so the callback holds a
    // Ref and tests it on each step rather than keeping the bare pointer.
    if (Camera* cam = Camera::main())
        Tweens::value(*cam, from, to, 1.f, [cam = Ref<Camera>(cam)](float v) {
            if (Camera* c = cam.get()) c->setOrthographicSize(v);
        }).setEase(Ease::OutQuad);
}

// The mission the record points at, with the index clamped into the list, or null without data or
// missions. The pointer leads into the mission list itself, so it should be copied from rather
// than kept; onStartGame does so.
const Mission* GameManager::missionToPlay() const {
    if (!dataHolder) return nullptr;
    const auto& missions = dataHolder->missionData.missions;
    if (missions.empty()) return nullptr;
    int num = std::clamp(dataHolder->gameData.missionNum, 0, static_cast<int>(missions.size()) - 1);
    return &missions[static_cast<size_t>(num)];
}

// Moves missionNum to a mission that has enemies, and tells whether there is one. If mission index
// 2 is empty, it tries 3, 4 and so on to the end, then 1, then 0. A changed index is saved at
// once. When every mission is empty it answers false and onStartGame stops before it marks the
// match as running.
bool GameManager::skipEmptyMission() {
    if (!dataHolder) return false;
    auto& missions = dataHolder->missionData.missions;
    int& num = dataHolder->gameData.missionNum;
    // An empty list makes this -1. The std::max in the next step keeps the clamp's range valid
    // then, and neither search loop runs.
    const int last = static_cast<int>(missions.size()) - 1;
    int at = std::clamp(num, 0, std::max(last, 0));
    // Forward first (the next mission), then back to the last one that has enemies.
    int found = -1;
    for (int i = at; i <= last && found < 0; ++i)
        if (!missions[static_cast<size_t>(i)].enemyInfos.empty()) found = i;
    for (int i = at - 1; i >= 0 && found < 0; --i)
        if (!missions[static_cast<size_t>(i)].enemyInfos.empty()) found = i;
    if (found < 0) {
        QC_LOG_ERROR("GameManager: no mission has enemies; nothing to fight");
        return false;
    }
    if (found != at) {
        QC_LOG_WARN("GameManager: mission {} has no enemies; playing mission {}", at + 1, found + 1);
        num = found;
        dataHolder->gameData.writePre();
        PlayerPrefs::save();
    }
    return true;
}

// Begins the current mission from its first round. The order matters: the pool is filled before
// its enemies are dressed, and nextRound then takes the first enemy out of it. Also reached
// through the ReplayGame event, so it sets up all it needs again.
void GameManager::onStartGame() {
    if (!skipEmptyMission()) return;
    is_gameStart = true;
    if (Animator* a = helpGroup.get()) a->play("HelpOpen");
    // A copy, because nextRound moves missionNum on when the mission is won, while the rounds
    // being fought must stay those of this mission.
    if (const Mission* m = missionToPlay()) currentMission.enemyInfos = m->enemyInfos;
    if (UIController* ui = ui_Controller.get(); ui && dataHolder)
        ui->setTextLevel(dataHolder->gameData.missionNum + 1);
    // nextRound adds one before it reads the round, so -1 makes the first round index 0.
    currentRound = -1;
    stockEnemies(currentMission.enemyInfos);
    dressStockForRounds(currentMission.enemyInfos);
    nextRound();
    prebakeMission();
}

// Gives each round of the mission an enemy from the pool in the right clothes. Say the rounds ask
// for kinds P and Q of one variant and the pool holds two P: the first round claims one P by name,
// the second finds no Q, takes the other P as its like and has it dressed as Q. Rounds with
// neither an own nor a like enemy claim nothing and are left to takeEnemyForRound.
void GameManager::dressStockForRounds(const std::vector<EnemyInfo>& rounds) {
    ObjectPooling* pool = ObjectPooling::ins.get();
    if (!pool) return;
    // Each round claims its own idle enemy: one of its kind if there is one, else one of its class
    // dressed as it now. Rounds then take their kind as it stands, and the mission's prebake sees
    // every figure at the size and in the clothes it fights in.
    constexpr size_t kMaxClaims = 32;
    // A fixed array, so a mission start allocates nothing for it. Rounds after 32 claims are not
    // dressed here; takeEnemyForRound still dresses theirs when they come.
    std::array<const Enemy*, kMaxClaims> claimed{};
    size_t nClaimed = 0;
    auto isClaimed = [&](const Enemy* e) {
        return std::find(claimed.begin(), claimed.begin() + static_cast<std::ptrdiff_t>(nClaimed), e) !=
               claimed.begin() + static_cast<std::ptrdiff_t>(nClaimed);
    };
    for (const EnemyInfo& round : rounds) {
        if (nClaimed == kMaxClaims) break;
        const std::string& kind = round._name;
        const std::string_view variant = EnemyWardrobe::variant(kind);
        Enemy* own = nullptr;
        Enemy* alike = nullptr;
        for (const auto& r : pool->listPeron) {
            Enemy* e = r.get();
            if (!e || isClaimed(e)) continue;
            const std::string& name = e->gameObject().name();
            if (name == kind) {
                own = e;
                break;
            }
            // Only remembered, not taken: the search goes on, since an enemy of the very kind may
            // stand further down the list and needs no change of dress.
            if (!alike && !variant.empty() && EnemyWardrobe::variant(name) == variant) alike = e;
        }
        if (!own && alike)
            if (const EnemyDress* dress = EnemyWardrobe::find(kind)) {
                EnemyWardrobe::dress(*alike, *dress);
                own = alike;
            }
        if (own) claimed[nClaimed++] = own;
    }
}

// Hands the renderer what will come into view later in the mission, so that it can be made ready
// now: bow, arrow, digit and gift sprites, then the hidden objects themselves. Without a renderer
// there is nothing to do. It runs after nextRound, when the first enemy has left the pool, which
// is why enemyIns is handled apart from listPeron.
void GameManager::prebakeMission() {
    Renderer* r = Engine::get().findSystem<Renderer>();
    if (!r) return;
    // The zoom the match is played at, not the camera's present one: beginMatch starts the move
    // from the start screen's size only after onStartGame returns.
    const float ortho = CameraMove::cameraOrtho;
    if (ObjectPooling* pool = ObjectPooling::ins.get()) {
        // The first idle arrow that has a sprite renderer serves as the pattern for how the arrow
        // sprites are drawn. If no arrow is idle, those sprites are left out.
        const SpriteRenderer* arrow = nullptr;
        for (const auto& a : pool->arrow_idle)
            if (a && a->spr && !arrow) arrow = a->spr.get();
        for (const auto& e : pool->listPeron) {
            if (!e || !e->archerySpr || !dataHolder) continue;
            r->prebakeLike(dataHolder->getArcherySpr(e->idArchery), *e->archerySpr, ortho);
            const auto id = static_cast<size_t>(e->idArchery);
            if (arrow && e->idArchery >= 0 && id < pool->arrow_sprs.size())
                r->prebakeLike(pool->arrow_sprs[id], *arrow, ortho);
        }
        if (!pool->listEffnum.empty() && pool->listEffnum[0] && pool->listEffnum[0]->sprs[0])
            for (const auto& digit : pool->listEffnum[0]->numSprs)
                r->prebakeLike(digit, *pool->listEffnum[0]->sprs[0], ortho);
    }
    if (ItemEarn* gift = ItemEarn::ins.get(); gift && gift->spr)
        for (const auto& item : gift->items) r->prebakeLike(item, *gift->spr, ortho);
    // The stocked enemies, the obstacles, a coin and a headshot come in later where they are; a hit
    // burst shows on the zone it hit; the round's HUD shows its boss bar later. The lists are kept, so
    // a mission start does not allocate them again.
    static std::vector<GameObject*> hidden;
    static std::vector<Renderer::Placed> placed;
    hidden.clear();
    placed.clear();
    if (ObjectPooling* pool = ObjectPooling::ins.get()) {
        GameObject* burst = pool->listEffHealth.empty() ? nullptr : pool->listEffHealth[0].get();
        static std::vector<BoxTrigger*> zones;
        // Pairs the one pooled hit burst with each of the fighter's zones, inactive ones included,
        // as a burst may show at any of them. The zone list is shared between calls, so it is
        // emptied first.
        auto fighter = [&](GameObject& go) {
            zones.clear();
            go.getComponentsInChildren<BoxTrigger>(zones, true);
            for (const BoxTrigger* zone : zones)
                if (burst) placed.push_back({burst, &zone->transform()});
        };
        if (Hero* h = hero.get()) fighter(h->gameObject());
        if (Enemy* e = enemyIns.get()) fighter(e->gameObject());
        for (const auto& e : pool->listPeron)
            if (e) {
                hidden.push_back(&e->gameObject());
                fighter(e->gameObject());
            }
        if (!pool->listEffHeadshot.empty() && pool->listEffHeadshot[0])
            hidden.push_back(pool->listEffHeadshot[0].get());
        if (!pool->listCoin.empty() && pool->listCoin[0]) hidden.push_back(&pool->listCoin[0]->gameObject());
    }
    // The parent is what gets listed, because instanceObstales places and activates the obstacle's
    // parent rather than the object with the component.
    for (ObstaclesBase* o : {shaw.get(), wood.get(), rope.get()})
        if (Transform* root = o ? o->transform().parent() : nullptr) hidden.push_back(&root->gameObject());
    GameObject* hud = ui_Controller ? ui_Controller->infoGroup.get() : nullptr;
    // A heal pops the hero's health bar up in code.
    const Hero* healed = hero.get();
    const Renderer::Grown pop{healed && healed->imgHPfade ? &healed->imgHPfade->transform() : nullptr,
                              Person::kHealPop.xy()};
    // A missing HUD or health bar is passed as an empty span, so the renderer is not given a null
    // entry to draw.
    r->prebake(ortho, hidden, std::span(&hud, hud ? 1 : 0), placed, std::span(&pop, pop.transform ? 1 : 0));
}

// Builds the enemies the pool lacks for these rounds, counted by class, a class being the same
// name or the same variant. Say P and Q are alike, the rounds are P, Q, P and one P is stored:
// three are needed, so two are missing. The first P is covered, Q has none and is built, and the
// last P needs a second P, which is built. Calling it again with the same rounds and a full pool
// builds nothing.
void GameManager::stockEnemies(const std::vector<EnemyInfo>& rounds) {
    ObjectPooling* pool = ObjectPooling::ins.get();
    if (!pool) return;
    // The object is renamed to its kind because the name is how stored enemies are told apart. It
    // stays inactive in the pool until takeEnemyForRound switches it on.
    auto build = [pool](const std::string& name) {
        GameObject* go = Resources::instantiate(std::string(kEnemyPrefix) + name);
        Enemy* e = go ? go->getComponent<Enemy>() : nullptr;
        if (!e) return false;  // the round says why
        go->setName(name);
        go->setActive(false);
        pool->addEnemy(e);
        return true;
    };
    for (size_t i = 0; i < rounds.size(); ++i) {
        const std::string& name = rounds[i]._name;
        const std::string_view variant = EnemyWardrobe::variant(name);
        auto alike = [&](const std::string& other) {
            return other == name || (!variant.empty() && EnemyWardrobe::variant(other) == variant);
        };
        // A class is handled whole at its first round; later rounds of the same class were counted
        // there and are passed over.
        bool seen = false;
        for (size_t j = 0; j < i && !seen; ++j) seen = alike(rounds[j]._name);
        if (seen) continue;
        int need = 0;
        for (const EnemyInfo& r : rounds) need += alike(r._name) ? 1 : 0;
        int missing = need - pool->storedEnemiesLike(name);
        // An unknown name is logged and replaced when its round comes.
        if (missing <= 0 || !Resources::hasTemplate(std::string(kEnemyPrefix) + name)) continue;
        // What is missing is built as the kinds of the rounds no stored enemy of their own kind
        // covers, so those rounds need no change of dress.
        for (size_t j = i; j < rounds.size() && missing > 0; ++j) {
            const std::string& kind = rounds[j]._name;
            if (!alike(kind) || !Resources::hasTemplate(std::string(kEnemyPrefix) + kind)) continue;
            // How many rounds up to this one want exactly this kind. Counting can start at i,
            // since no earlier round belongs to the class. Enough stored enemies of the kind mean
            // this round is covered.
            int upTo = 0;
            for (size_t k = i; k <= j; ++k) upTo += rounds[k]._name == kind ? 1 : 0;
            if (pool->storedEnemies(kind) >= upTo) continue;
            // A template that builds no enemy leaves its class short; the others are still stocked.
            missing = build(kind) ? missing - 1 : 0;
        }
        // Anything still short, for instance because a kind has no template of its own, is made up
        // with the class's first kind, to be dressed later.
        for (; missing > 0; --missing)
            if (!build(name)) break;
    }
}

// Does the building once at start rather than between missions. stockEnemies adds only what is
// missing, so the pool grows to the largest number any one mission asks of a class, not to the sum
// over missions. The reserve gives currentMission room for the longest mission, so copying one in
// later needs no new memory.
void GameManager::stockRoster() {
    if (!dataHolder) return;
    const auto& missions = dataHolder->missionData.missions;
    if (missions.empty()) return;
    size_t longest = 0;
    for (const Mission& m : missions) longest = std::max(longest, m.enemyInfos.size());
    currentMission.enemyInfos.reserve(longest);
    // Each fighter class as many times as one mission fields it, built as the kinds of the coming
    // missions so that those need no change of dress.
    const int n = static_cast<int>(missions.size());
    const int at = std::clamp(dataHolder->gameData.missionNum, 0, n - 1);
    // Starts at the current mission and wraps round: with 5 missions and index 3 the order is 3,
    // 4, 0, 1, 2. What is built first takes the kinds of the missions that come first.
    for (int k = 0; k < n; ++k) stockEnemies(missions[static_cast<size_t>((at + k) % n)].enemyInfos);
}

// Clears the last obstacle, then either sets up the next enemy or, past the last round, ends the
// mission as won. The last round is the boss round, so a mission with a single round is a boss
// fight. With no enemy or no hero it stops before placing anyone.
void GameManager::nextRound() {
    if (ObstaclesBase* o = obstaclesBase.get()) o->onDisbleObj();
    obstaclesBase = nullptr;
    ++currentRound;
    const int n = static_cast<int>(currentMission.enemyInfos.size());
    if (currentRound > n - 1) {
        QC_LOG_INFO("_____________ WIN ________________");
        if (dataHolder) {
            int& num = dataHolder->gameData.missionNum;
            // Remembers whether this win moved the index, for ResetLevel. On the last mission the
            // index stays and the flag is false. The step is saved before gameWin, so quitting
            // during the win panel keeps it.
            missionAdvanced_ = num < static_cast<int>(dataHolder->missionData.missions.size()) - 1;
            if (missionAdvanced_) {
                ++num;
                dataHolder->gameData.writePre();
                PlayerPrefs::save();
            }
        }
        gameWin();
        return;
    }
    takeEnemyForRound();
    Enemy* e = enemyIns.get();
    Hero* h = hero.get();
    if (!e || !h) return;
    const bool isBoss = currentRound == n - 1;
    e->is_Boss = isBoss;
    if (UIController* ui = ui_Controller.get())
        if (Image* fill = ui->fillHpBoss.get())
            if (Transform* bar = fill->transform().parent()) bar->gameObject().setActive(isBoss);
    // One platform above the hero's, read before the hero is told to move. Its platform, manager
    // and boss flag are set before init, so that init can use them.
    e->platformIdle = getNextPlatform(h->platformIdle.get());
    e->gameManager = this;
    e->init();
    e->autoSetPosition(isBoss);
    h->moveNextPlatform();
    rollGiftItem(isBoss);
}

// Decides a round's gift with random numbers alone, touching nothing in the scene. The upper bound
// is left out of the range, so r is 0 to 99: a boss round offers a gift for 0 to 49, half the
// time, and any other for 0 to 14, 15 in 100. Of the gifts offered, 30 in 100 float in a boss
// round and 70 in 100 otherwise; only one that does not float gets a sideways place.
GiftRoll GameManager::rollGift(bool isBoss) {
    GiftRoll roll;
    const int r = Random::range(0, 100);
    roll.offered = r <= (isBoss ? 49 : 14);
    if (!roll.offered) return roll;
    const int r2 = Random::range(0, 100);
    roll.floating = r2 < (isBoss ? 30 : 70);
    if (!roll.floating) roll.x = Random::range(-2.5f, 2.5f);
    roll.u = Random::range(4.0f, 6.5f);
    roll.id = Random::range(0, ItemEarn::kGiftCount);
    return roll;
}

void GameManager::rollGiftItem(bool isBoss) {
    const GiftRoll roll = rollGift(isBoss);
    ItemEarn* gift = ItemEarn::ins.get();
    if (!roll.offered || !gift) return;
    const float y = hero ? hero->transform().position().y : 0.f;
    // The rolled height is counted from the hero, so the gift keeps pace with the climb: a hero at
    // y 2 and a roll of 5 put it at y 7.
    if (Transform* parent = gift->parrent.get()) parent->setPosition({roll.x, y + roll.u, 0});
    gift->onShow(roll.id, roll.floating);
}

// Puts the round's enemy into enemyIns, trying the pool first, then a new build, and for a name
// without a template the first enemy of the roster. currentRound must be a valid index, which
// nextRound has checked. If all of that fails enemyIns is null and nextRound gives up on the
// round.
void GameManager::takeEnemyForRound() {
    const std::string& name = currentMission.enemyInfos[static_cast<size_t>(currentRound)]._name;
    ObjectPooling* pool = ObjectPooling::ins.get();
    if (Enemy* stored = pool ? pool->getEnemyLike(name) : nullptr) {
        // Another kind of the same fighter class is dressed as this one, rather than built anew.
        if (stored->gameObject().name() != name)
            if (const EnemyDress* dress = EnemyWardrobe::find(name)) EnemyWardrobe::dress(*stored, *dress);
        enemyIns = stored;
        stored->gameObject().setActive(true);
        // Once in play the enemy belongs to the round and must leave the pool, or it could be
        // handed out a second time.
        pool->removeEnemy(stored);
        return;
    }
    std::string path = std::string(kEnemyPrefix) + name;
    std::string objectName = name;
    if (!Resources::hasTemplate(path)) {
        // A mission naming an enemy nobody built: fight the first enemy of the roster instead.
        EnemyRoster roster;
        std::string fallback =
            roster.loadFromResources() && !roster.enemies.empty() ? roster.enemies.front().name : "";
        QC_LOG_ERROR("GameManager: no enemy template \"{}\"; round {} uses \"{}\"", path, currentRound + 1,
                     fallback);
        if (fallback.empty()) {
            enemyIns = nullptr;
            return;
        }
        objectName = fallback;
        path = std::string(kEnemyPrefix) + fallback;
        // The replacement may be waiting in the pool as well, so that is asked before another one
        // is built.
        if (Enemy* stored = pool ? pool->getEnemy(fallback) : nullptr) {
            enemyIns = stored;
            stored->gameObject().setActive(true);
            pool->removeEnemy(stored);
            return;
        }
    }
    GameObject* go = Resources::instantiate(path);
    Enemy* e = go ? go->getComponent<Enemy>() : nullptr;
    if (!e) {
        QC_LOG_ERROR("GameManager: the template \"{}\" has no enemy", path);
        enemyIns = nullptr;
        return;
    }
    go->setName(objectName);
    enemyIns = e;
}

// Ends a won match: play stops and the result is saved at once, the panel opens after 3 s and its
// buttons appear after 6 s. nextRound has already moved and saved the mission index by then.
void GameManager::gameWin() {
    QC_LOG_INFO("游戏胜利");
    // Each grant is this rate times 100 coins, so a higher rate left from an earlier win must not
    // carry over.
    GameTool::RewardRate = 1;
    setShown(_objBtnGroup, false);
    EventManager::Instance().DispatchClientEvent(ClientEventType::EndShowInters);
    is_gameStart = false;
    if (Animator* a = helpGroup.get()) a->play("HelpClose");
    // A draw may be under way when the match ends. Hiding the marker drops it, and lifting the
    // finger later looses nothing.
    if (dotShowing()) showMarker(false);
    saveData();
    setShown(_objBtnWatchVideo, false);
    setShown(_objRewardText, false);
    setShown(_objCoinReweard, true);
    setShown(rewardParrent, false);  // the banner of an earlier win's grant
    delayFunction(kWinPanelDelay, [this] {
        // The killing hit's score lands 1.2 s after the hit, after the win was saved: save again so the
        // best score holds it and the panel never shows a best below the score beside it.
        saveData();
        // A won mission is progress worth keeping off the device too, not only at pause and quit.
        if (CloudArchive::HasInstance()) CloudArchive::Instance().Backup();
        if (UIController* ui = ui_Controller.get())
            ui->gameResultOnShow(true, coin, score, dataHolder ? dataHolder->gameData.highScore : score);
        playAudio(e_AudioClip.gameWin);
        setShown(_objBtnWatchVideo, true);
        setShown(_objRewardText, true);
    });
    delayFunction(kWinButtonsDelay, [this] { setShown(_objBtnGroup, true); });
    if (Hero* h = hero.get()) h->timeLifeProtect = 0;
    stopMusic();
}

// Ends a lost match, though not finally: after 1 s the player is offered to continue. The result
// panel is not opened here but by onShowDialogGameLose, once the offer has been refused or its
// video has failed. Saving comes first, so coins and a new best score are kept even if the player
// quits at the offer.
void GameManager::gameLose() {
    EventManager::Instance().DispatchClientEvent(ClientEventType::EndShowInters);
    is_gameStart = false;
    if (Animator* a = helpGroup.get()) a->play("HelpClose");
    if (dotShowing()) showMarker(false);
    saveData();
    setShown(_objBtnWatchVideo, false);
    setShown(_objRewardText, false);
    setShown(_objCoinReweard, false);
    delayFunction(kContinueOfferDelay, [this] {
        if (UIController* ui = ui_Controller.get()) ui->onShowContinue();
    });
    if (Hero* h = hero.get()) h->timeLifeProtect = 0;
    stopMusic();
}

// Called at both ends of a match, won or lost; wellcomeGame starts the music again when it is not
// playing.
void GameManager::stopMusic() {
    if (SoundManager* sound = SoundManager::ins.get())
        if (AudioSource* music = sound->bg_audioSource.get()) music->stop();
}

void GameManager::GameClose() {
    is_gameStart = false;
    if (Animator* a = helpGroup.get()) a->play("HelpClose");
}

void GameManager::OnClientEventHandler(ClientEventType type, ClientEventParams param) {
    switch (type) {
        case ClientEventType::ChangeSprite:
            if (const int32_t* id = clientEventParam<int32_t>(param, 0)) {
                setSpriteArchery(*id);
            } else {
                QC_LOG_WARN("GameManager: ChangeSprite without a bow id; ignored");
            }
            break;
        case ClientEventType::ReplayGame:
            onStartGame();
            break;
        case ClientEventType::GameClose:
            GameClose();
            break;
        case ClientEventType::ShowRewardContent:
            if (const int32_t* amount = clientEventParam<int32_t>(param, 0)) {
                RewardCoin = *amount;
            } else {
                QC_LOG_WARN("GameManager: ShowRewardContent without an amount; the panel shows as it is");
            }
            if (Text* t = _txtRewrad.get()) t->setText("100");
            setShown(_objRewardText, true);
            setShown(_objBtnWatchVideo, true);
            delayFunction(2.f, [this] { setShown(_objBtnGroup, true); });
            break;
        default:
            break;
    }
}

void GameManager::addScore(int num) {
    score += num;
    if (UIController* ui = ui_Controller.get()) ui->setScore(score);
}

// Takes a negative number to spend, as payForTool does, but only gains count towards numEarnGolds.
// The new balance is shown at once and reaches gameData.coin only in saveData, so a caller that
// must keep it has to save afterwards.
void GameManager::addCoin(int num) {
    coin += num;
    if (UIController* ui = ui_Controller.get()) ui->setTextCoin(coin);
    for (const Ref<ToolControl>* tool : {&tool_healing, &tool_FireArrow, &tool_Protect, &tool_X3})
        if (ToolControl* t = tool->get()) t->ShowCoin(coin);
    if (num > 0 && dataHolder) dataHolder->gameData.numEarnGolds += num;
}

// The balance is copied into the record first, then the record is written to the preferences, then
// the preferences are saved; each step needs the one before. The best score can only rise here.
void GameManager::saveData() {
    if (!dataHolder) return;
    GameData& g = dataHolder->gameData;
    g.coin = coin;
    if (score > g.highScore) g.highScore = score;
    g.writePre();
    PlayerPrefs::save();
}

// Sets up the obstacle the current round names, if any. The index test matters at both ends:
// currentRound is -1 before the first round and equals the number of rounds after a win.
void GameManager::instanceObstales() {
    if (currentRound < 0 || currentRound >= static_cast<int>(currentMission.enemyInfos.size())) return;
    Ref<ObstaclesBase> chosen;
    float offset = 0;
    switch (currentMission.enemyInfos[static_cast<size_t>(currentRound)].obstacles) {
        case Obstacles::shaw:
            chosen = shaw;
            offset = 1.f;
            break;
        case Obstacles::wood:
            chosen = wood;
            offset = 2.f;
            break;
        case Obstacles::rope:
            chosen = rope;
            offset = 5.f;
            break;
        default:
            return;
    }
    ObstaclesBase* o = chosen.get();
    Transform* root = o ? o->transform().parent() : nullptr;
    if (!root) {
        QC_LOG_WARN("GameManager: round {} asks for an obstacle the scene does not have", currentRound + 1);
        return;
    }
    obstaclesBase = chosen;
    const Vec3 h = hero ? hero->transform().position() : Vec3{};
    // The obstacle stands in the middle, between the fighters; a saw is moved on towards the enemy's
    // side where the hero stands close to the middle.
    float x = 0;
    // The saw ends up exactly kSawClearance from the hero. A hero at x -0.3 gets it at
    // kSawClearance - 0.3, to his right; at 0 or a little to the right of it, it goes to his left.
    // The other obstacles stay at x 0.
    if (chosen == shaw && std::fabs(h.x) < kSawClearance)
        x = h.x < 0 ? h.x + kSawClearance : h.x - kSawClearance;
    root->setPosition({x, h.y + offset, 0});
    root->gameObject().setActive(true);
}

void GameManager::playAudio(const AudioClipPtr& audioClip) {
    AudioSource* source = audioSource.get();
    if (!source || !audioClip) return;
    source->setClip(audioClip);
    source->setVolume(dataHolder ? dataHolder->gameData.soundVolume : 1.f);
    source->play();
}

void GameManager::btn_QuitGame() {
    Application::quit();
}

// Puts the saved bow in the hero's hands if it is in the roster and bought; otherwise he gets bow
// 0, which is written back to the record. The hero's idArchery is copied after the branch, so it
// holds the corrected id.
void GameManager::setUpArchery() {
    Hero* h = hero.get();
    if (!h || !dataHolder) return;
    GameData& g = dataHolder->gameData;
    ArcheryD& bow = dataHolder->archeryData.GetArcheryD(g.ArcheryId);
    // An id outside the roster is logged by the lookup and falls back to bow 0 below.
    if (bow.bought && dataHolder->archeryData.hasArchery(g.ArcheryId)) {
        if (SpriteRenderer* s = h->archerySpr.get()) s->setSprite(dataHolder->getArcherySpr(g.ArcheryId));
        h->updateDefenseArchery();
    } else {
        if (SpriteRenderer* s = h->archerySpr.get())
            s->setSprite(!dataHolder->archeryAvatar.empty() && dataHolder->archeryAvatar[0]
                             ? dataHolder->archeryAvatar[0]
                             : dataHolder->getArcherySpr(0));
        g.ArcheryId = 0;
        g.writePre();
        PlayerPrefs::save();
    }
    h->idArchery = g.ArcheryId;
    h->updateSprArrow();
}

// Shows a bow on the hero without choosing it: the saved ArcheryId is left alone, so the next
// setUpArchery, for example in replay, goes back to the recorded bow.
void GameManager::setSpriteArchery(int id) {
    Hero* h = hero.get();
    if (!h || !dataHolder) return;
    if (SpriteRenderer* s = h->archerySpr.get()) s->setSprite(dataHolder->getArcherySpr(id));
    h->updateSprArrow(id);
}

// ---- Aiming ---------------------------------------------------------------------------------------

namespace {
Vec2 pointerWorld() {
    if (Camera* cam = Camera::main()) {
        Vec2 s = Input::mousePosition();
        Vec3 w = cam->screenToWorldPoint({s.x, s.y, 0});
        return {w.x, w.y};
    }
    return Input::mouseWorldPosition();
}
}  // namespace

// The three click handlers only supply the pointer's place in the world; the rules on when a
// press, drag or release counts are in pressAt, dragTo and release.
void GameManager::onClickDown() {
    pressAt(pointerWorld());
}
void GameManager::onClickDrag() {
    dragTo(pointerWorld());
}
void GameManager::onClickUp() {
    release();
}

// Twice the drag's length in world units: a drag of (0.3, -0.4) is 0.5 long and gives a force of
// 1. No limit is applied here.
float GameManager::dragForce(Vec2 d) {
    return 2.f * std::sqrt(d.x * d.x + d.y * d.y);
}

// Degrees from straight up, 0 to 180. The drag (0.3, -0.4) has a y share of -0.8 and gives about
// 143.1, and so does (-0.3, -0.4). A drag of no length gives 0 instead of dividing by zero.
float GameManager::dragAngle(Vec2 d) {
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    if (len <= 0.f) return 0.f;
    // Angle between d and (0, 1): acos of the y share; the side is not kept.
    return std::acos(std::clamp(d.y / len, -1.f, 1.f)) * kRadToDeg;
}

// Accepts a press only from a living hero who can attack in a running match. It keeps the start
// point for the later drags and shows the marker, which is what dragTo and release check. The
// marker is placed before it is shown, so it never appears at its old position.
void GameManager::pressAt(Vec2 world) {
    Hero* h = hero.get();
    if (!h || !h->canAttack || !is_gameStart || h->is_die) return;
    pointStart = world;
    Vec3 p{world.x, world.y, 0};
    if (GameObject* d = dotStart.get()) d->transform().setPosition(p);
    if (GameObject* d = dotEnd.get()) d->transform().setPosition(p);
    placeLine(world, world);
    showMarker(true);
    h->archeryDown();
}

void GameManager::dragTo(Vec2 world) {
    Hero* h = hero.get();
    if (!h || !h->canAttack || !is_gameStart || !dotShowing()) return;
    Vec3 p{world.x, world.y, 0};
    if (GameObject* d = dotEnd.get()) d->transform().setPosition(p);
    placeLine(pointStart, world);
    // Measured from the press point, not from the last drag, so force and angle depend only on
    // where the finger is now and not on its path.
    Vec2 d = world - pointStart;
    h->archeryUp(dragForce(d), dragAngle(d));
}

void GameManager::release() {
    Hero* h = hero.get();
    // Without an accepted press the fighter holds no drawn arrow: such a release looses nothing.
    if (!h || !h->canAttack || !is_gameStart || !dotShowing()) return;
    // Hidden before the shot, so a second release without a new press is turned away by the test
    // above.
    showMarker(false);
    h->attack();
}

// Calls off a draw: with the marker hidden, dragTo and release do nothing until pressAt accepts a
// new press.
void GameManager::disableActiveDot() {
    showMarker(false);
}

void GameManager::placeLine(Vec2 from, Vec2 to) {
    if (LineRenderer* l = lineDot.get()) {
        l->setPosition(0, {from.x, from.y, 0});
        l->setPosition(1, {to.x, to.y, 0});
    }
    // The dots split the line into one more part than there are dots. Four dots sit at 1/5, 2/5,
    // 3/5 and 4/5 of it, leaving the ends to the start and end markers.
    const float n = static_cast<float>(lineDots.size() + 1);
    for (size_t i = 0; i < lineDots.size(); ++i) {
        GameObject* dot = lineDots[i].get();
        if (!dot) continue;
        Vec2 at = from + (to - from) * (static_cast<float>(i + 1) / n);
        dot->transform().setPosition({at.x, at.y, 0});
    }
}

// Whether a press is in progress. It rests on dotStart alone: without that object in the scene,
// dragTo and release always turn back.
bool GameManager::dotShowing() const {
    GameObject* d = dotStart.get();
    return d && d->activeSelf();
}

void GameManager::showMarker(bool show) {
    if (GameObject* d = dotStart.get()) d->setActive(show);
    if (GameObject* d = dotEnd.get()) d->setActive(show);
    if (LineRenderer* l = lineDot.get()) l->gameObject().setActive(show);
}

// ---- Staircase ------------------------------------------------------------------------------------

float GameManager::cameraY() const {
    // The object that backToStart moves comes first, then the main camera, then 0 as a last
    // resort, so the staircase can be built even in a scene without either.
    if (GameObject* c = _camera.get()) return c->transform().position().y;
    if (Camera* cam = Camera::main()) return cam->transform().position().y;
    return 0.f;
}

// Builds the staircase: a bottom platform under the hero's starting place, then more on top until
// they reach kReachAbove over the camera, then spares for the pool. An existing bottom platform is
// kept.
void GameManager::createPlatform() {
    ObjectPooling* pool = ObjectPooling::ins.get();
    if (!pool) {
        QC_LOG_ERROR("GameManager: no object pool; the staircase is not built");
        return;
    }
    if (listPlatform.empty()) {
        Platform* first = pool->GetPlatform();
        if (!first) return;
        first->setNumPlatform(Random::range(2, 4), -1.0f);
        first->transform().setPosition({0, GameConfig::posYHeroTheFirst, 0});
        first->transform().setLocalScale({-1, 1, 1});
        if (Hero* h = hero.get()) h->platformIdle = first;
        listPlatform.push_back(first);
    }
    resetListPlatform();
    // Each new platform must be stacked by resetListPlatform before the next test, since the loop
    // decides by the height of the last one.
    while (listPlatform.back() && listPlatform.back()->transform().position().y < cameraY() + kReachAbove) {
        Platform* p = pool->GetPlatform();
        if (!p) break;
        listPlatform.push_back(p);
        resetListPlatform();
    }
    // The most platforms the climb can ever hold (all of the lowest kind, from below the camera to
    // the top-up reach), built now so that no round has to build one.
    const size_t most = static_cast<size_t>(std::ceil((kReachBelow + kReachTopUp) /
                                                      (GameConfig::heightPlatform * Platform::kMinSteps))) +
                        3;
    const size_t have = listPlatform.size() + pool->listPlatform.size();
    if (have >= most) return;
    std::vector<Platform*> spares;
    spares.reserve(most - have);
    // The spares are held back until all are collected. If the pool hands out a platform it
    // already has, its list shrinks as spares grows and the sum stays the same; returning each one
    // at once could bring the same platform back for ever.
    while (listPlatform.size() + pool->listPlatform.size() + spares.size() < most) {
        Platform* spare = pool->GetPlatform();
        if (!spare) break;
        spares.push_back(spare);
    }
    for (Platform* spare : spares) pool->addPlatform(spare);
}

// Lays out the whole list again from the bottom platform, whose place and side are kept. A bottom
// one at y -1 with 3 steps puts the next at -1 + 3 * 0.4 = 0.2. Each platform has 0.8 of the
// colour below it, so the third has 0.64 of colorStart, lies one sorting step further back and
// faces the other way. When the bottom one is removed, the new bottom takes colorStart and the
// colours move down with the climb.
void GameManager::resetListPlatform() {
    if (listPlatform.empty() || !listPlatform[0]) return;
    Platform* below = listPlatform[0].get();
    below->setColor(colorStart);
    below->setSortingOder(startSorting);
    for (size_t i = 1; i < listPlatform.size(); ++i) {
        Platform* p = listPlatform[i].get();
        // An empty entry is passed over without moving below, so the next platform rests on the
        // last real one and no gap appears.
        if (!p) continue;
        float y = below->transform().position().y +
                  GameConfig::heightPlatform * static_cast<float>(below->getNum());
        p->transform().setPosition({0, y, 0});
        Color c = below->getColor();
        p->setColor({c.r * GameConfig::percentColor, c.g * GameConfig::percentColor,
                     c.b * GameConfig::percentColor, 1});
        p->setSortingOder(below->getSortingOder() - 1);
        p->transform().setLocalScale({-below->transform().localScale().x, 1, 1});
        below = p;
    }
}

// Keeps the staircase moving with the camera: at most one platform is returned from the bottom and
// one added on top per call. The bottom one goes only when its top edge is out of reach below, and
// the last remaining platform is never removed, so the list is not emptied here.
void GameManager::updateListPlatform() {
    ObjectPooling* pool = ObjectPooling::ins.get();
    if (!pool || listPlatform.empty()) return;
    Platform* bottom = listPlatform[0].get();
    if (bottom && bottom->getPosYTop() < cameraY() - kReachBelow && listPlatform.size() > 1) {
        pool->addPlatform(bottom);
        listPlatform.erase(listPlatform.begin());
        resetListPlatform();
    }
    Platform* last = listPlatform.back().get();
    if (last && last->transform().position().y < cameraY() + kReachTopUp) {
        if (Platform* p = pool->GetPlatform()) {
            listPlatform.push_back(p);
            resetListPlatform();
        }
    }
}

namespace {
int indexOf(const std::vector<Ref<Platform>>& list, const Platform* p) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == p) return static_cast<int>(i);
    return -1;
}
}  // namespace

Platform* GameManager::getNextPlatform(Platform* platform) {
    if (listPlatform.empty()) return nullptr;
    // A platform that is not in the list gives -1, so the answer is then the bottom platform.
    int i = indexOf(listPlatform, platform);
    size_t next = static_cast<size_t>(i + 1);
    if (next >= listPlatform.size()) {
        // The stack always reaches above the fighters; asked for the top, answer the top.
        QC_LOG_WARN("GameManager: no platform above the top one");
        return listPlatform.back().get();
    }
    return listPlatform[next].get();
}

// Two platforms down where there are two, else one: index 5 gives 3, index 1 gives 0. The bottom
// platform, or one not in the list, is handed back unchanged.
Platform* GameManager::getPreviousPlatform(Platform* platform) {
    int i = indexOf(listPlatform, platform);
    if (i >= 2) return listPlatform[static_cast<size_t>(i - 2)].get();
    if (i >= 1) return listPlatform[static_cast<size_t>(i - 1)].get();
    return platform;
}

// Switches off the collider of the platform this fighter lies on, unless another dead fighter
// still active in the scene lies on the same one; it would lose its support. Once such a fighter
// is found, the flag makes the rest of the walk return at once.
void GameManager::releasePlatformCollider(Person& fighter) {
    Platform* p = fighter.platformSetCollider.get();
    if (!p) return;
    bool held = false;
    Engine::get().forEachObject([&](GameObject& go) {
        if (held || !go.activeInHierarchy()) return;
        const Person* other = go.getComponent<Person>();
        held = other && other != &fighter && other->is_die && other->platformSetCollider.get() == p;
    });
    if (!held) p->setCollider(false);
}

int GameManager::getNumOfCurentPlatform() {
    Hero* h = hero.get();
    return h ? indexOf(listPlatform, h->platformIdle.get()) : -1;
}

Color GameManager::getColorNextPlatform() {
    Hero* h = hero.get();
    Platform* next = h ? getNextPlatform(h->platformIdle.get()) : nullptr;
    return next ? next->getColor() : colorStart;
}

// ---- Camera ---------------------------------------------------------------------------------------

void GameManager::camVibrate() {
    if (Animator* a = camAnim.get()) a->play("cameraVir");
    if (dataHolder && dataHolder->gameData.is_vibrate) Application::vibrate();
}

// ---- Power-ups ------------------------------------------------------------------------------------

void GameManager::initTool() {
    // Shows every power-up's stock and then the balance. payForTool calls it after each change, so
    // the buttons match the record.
    if (!dataHolder) return;
    const GameData& g = dataHolder->gameData;
    const std::pair<const Ref<ToolControl>*, int> tools[] = {{&tool_healing, g.numHealing},
                                                             {&tool_FireArrow, g.numFireArrow},
                                                             {&tool_Protect, g.numProtect},
                                                             {&tool_X3, g.numX3}};
    for (const auto& [tool, stock] : tools)
        if (ToolControl* t = tool->get()) t->onShow(stock);
    for (const auto& [tool, stock] : tools)
        if (ToolControl* t = tool->get()) t->ShowCoin(coin);
}

bool GameManager::videoReady() {
    return SDKManager::IsOnline() && SDKManager::Instance().IsVideoFlag();
}

// Pays for one use of a power-up in the cheapest way open: from stock, else with coins, else by a
// video. A stock of 2 becomes 1; with no stock, a balance of exactly kPrice is enough and leaves
// 0. Only the first two act at once; with a video the effect waits for the success callback. Being
// a plain function, apply captures nothing and gets the manager handed to it, so it can safely be
// kept until then.
void GameManager::payForTool(int& stock, bool hiddenVideo, bool freezeForVideo, void (*apply)(GameManager&)) {
    if (stock >= 1) {
        stock -= 1;
        initTool();
        apply(*this);
    } else if (coin >= ToolControl::kPrice) {
        addCoin(-ToolControl::kPrice);
        initTool();
        apply(*this);
    } else {
        // The video may end after the scene was reloaded, so the callback holds a Ref and does
        // nothing if the manager has gone.
        Ref<GameManager> self = this;
        auto success = [self, apply] {
            GameManager* gm = self.get();
            if (!gm) return;
            gm->initTool();
            apply(*gm);
            GameTool::AddTotalVidoeCount();
        };
        if (hiddenVideo) {
            SDKManager::Instance().ShowHidenVideo(success);
        } else {
            // A video that cannot be shown leaves the game running rather than frozen behind a toast.
            const bool ready = videoReady();
            if (freezeForVideo && ready) Time::setTimeScale(0);
            SDKManager::Instance().ShowReward(success);
        }
    }
}

namespace {
// Runs after every power-up press, also one that was refused, so the button always clicks and the
// listeners are told to refresh.
void finishToolPress() {
    if (SoundManager* sound = SoundManager::ins.get()) sound->play_audioClick();
    EventManager::Instance().DispatchClientEvent(ClientEventType::RefeshProp);
}
}  // namespace

void GameManager::btn_healing() {
    Hero* h = hero.get();
    Animator* body = h ? h->body_animator.get() : nullptr;
    // All conditions are tested before payForTool, which charges straight away: a press at full
    // health, while not idle or outside a match costs nothing.
    if (h && dataHolder && !h->is_die && is_gameStart && body && body->enabled() &&
        h->HP_current < static_cast<float>(h->HP) && h->is_idle)
        payForTool(dataHolder->gameData.numHealing, true, false, [](GameManager& gm) {
            if (Hero* hh = gm.hero.get()) hh->healing();
        });
    finishToolPress();
}

// The two flags choose the kind of video: here ShowReward, with time stopped if a video is ready.
// Healing uses ShowHidenVideo, for which the second flag is not looked at, and the triple arrow
// uses ShowReward with time running.
void GameManager::btn_FireArrow() {
    if (dataHolder)
        payForTool(dataHolder->gameData.numFireArrow, false, true, [](GameManager& gm) {
            if (Hero* hh = gm.hero.get()) hh->addFireArrow();
        });
    finishToolPress();
}

void GameManager::btnOnEnableProtect() {
    if (dataHolder)
        payForTool(dataHolder->gameData.numProtect, false, true, [](GameManager& gm) {
            if (Hero* hh = gm.hero.get()) hh->OnEnableProtect();
        });
    finishToolPress();
}

void GameManager::btn_x3Arrow() {
    Hero* h = hero.get();
    Animator* body = h ? h->body_animator.get() : nullptr;
    if (h && dataHolder && !h->is_die && is_gameStart && body && body->enabled() && h->is_idle)
        payForTool(dataHolder->gameData.numX3, false, false, [](GameManager& gm) {
            if (Hero* hh = gm.hero.get()) hh->x3Arrow();
        });
    finishToolPress();
}

// ---- After the match ------------------------------------------------------------------------------

void GameManager::onWatchVideoToContinue() {
    if (!videoReady()) {
        // The offer has closed already: without a video the match would show no panel at all.
        SDKManager::Instance().ShowReward();  // its toast says why
        continueRefused();
        return;
    }
    // One of two ways on: a watched video resumes the fight through btn_Continue, and a failed one
    // opens the result panel. Both callbacks can come late, so they check that the manager still
    // exists.
    Ref<GameManager> self = this;
    SDKManager::Instance().ShowReward(
        [self] {
            GameManager* gm = self.get();
            if (!gm) return;
            gm->btn_Continue();
            SDKManager::Instance().ShowBanner("0");
            GameTool::AddTotalVidoeCount();
        },
        [self] {
            if (GameManager* gm = self.get()) gm->onWatchVideoFail();
        });
}

// Time is set to normal speed first, in case it was stopped, and then the refusal ends like a
// failed video.
void GameManager::continueRefused() {
    Time::setTimeScale(1);
    onWatchVideoFail();
}

// Resumes the lost round where it stood: the hero is set up anew and the same enemy attacks again,
// while round, score and coins stay. The entry animation is played after init. It counts as one
// watched video, which saveData then stores.
void GameManager::btn_Continue() {
    is_gameStart = true;
    is_camMove = true;
    if (Animator* a = helpGroup.get()) a->play("HelpOpen");
    if (UIController* ui = ui_Controller.get()) setShown(ui->gameResult, false);
    Hero* h = hero.get();
    if (h) h->init();
    if (Enemy* e = enemyIns.get()) e->reAttack();
    if (h) {
        if (Animator* body = h->body_animator.get()) body->play("startGame");
        h->onShowEffContinue();
    }
    if (dataHolder) dataHolder->gameData.numWatchVideo += 1;
    saveData();
}

void GameManager::onShowDialogGameLose() {
    if (UIController* ui = ui_Controller.get())
        ui->gameResultOnShow(false, coin, score, dataHolder ? dataHolder->gameData.highScore : score);
    playAudio(e_AudioClip.gameLose);
}

void GameManager::CompleteMethod(bool completed) {
    if (completed)
        btn_Continue();
    else
        onWatchVideoFail();
}

// The failure flag is set before the panel opens, so anything that opens with it can already read
// it.
void GameManager::onWatchVideoFail() {
    GameTool::IsGameFailed = true;
    onShowDialogGameLose();
}

// Brings the view and the climb back to the start. The follow is switched off first, or it would
// draw the camera away from home; wellcomeGame's delayed step turns it on again. Whatever platform
// is now the bottom one is moved to the starting height, and resetListPlatform brings the rest
// down after it.
void GameManager::backToStart() {
    is_camMove = false;
    if (GameObject* cam = _camera.get()) cam->transform().setPosition(kCameraHome);
    Hero* h = hero.get();
    if (!listPlatform.empty() && listPlatform[0]) {
        Platform* first = listPlatform[0].get();
        if (h) h->platformIdle = first;
        first->transform().setPosition({0, GameConfig::posYHeroTheFirst, 0});
        first->transform().setLocalScale({-1, 1, 1});
    }
    resetListPlatform();
}

// Sets up a fresh try: score to 0, hero, bow, entry scene, camera and staircase. It does not start
// the rounds itself. After 1.5 s it either opens the trial-skin offer or sends GameStart.
void GameManager::replay() {
    QC_LOG_INFO("重来");
    if (Enemy* e = enemyIns.get(); e && e->gameObject().activeSelf()) e->disableObj();
    score = 0;
    UIController* ui = ui_Controller.get();
    if (ui) ui->setScore(0);
    if (Hero* h = hero.get()) h->init();
    setUpArchery();
    if (ui) ui->setFadePanel();
    wellcomeGame();
    backToStart();
    delayFunction(kReplayStartDelay, [] {
        QC_LOG_INFO("开始游戏");
        SDKManager::Instance().ShowFloatIcon(0.7f, 0.15f);
        GameTool::SetSkinPanleCount();
        if (trialSkinTurn(GameTool::GetSkinPanleCount())) {
            EventManager::Instance().DispatchClientEvent(ClientEventType::ShowSkinPanel);
            return;
        }
        // The flag is cleared once the event is sent, so later replays send no GameStart until
        // something sets it again.
        if (GameTool::IsStartGame) {
            EventManager::Instance().DispatchClientEvent(ClientEventType::GameStart);
            GameTool::IsStartGame = false;
        }
    });
    if (ObstaclesBase* o = obstaclesBase.get()) o->onDisbleObj();
    obstaclesBase = nullptr;
}

void GameManager::levelChange() {
    if (Enemy* e = enemyIns.get(); e && e->gameObject().activeSelf()) e->disableObj();
    UIController* ui = ui_Controller.get();
    if (ui) ui->setFadePanel();
    wellcomeGame();
    backToStart();
    if (ui) setShown(ui->infoGroup, false);
    delayFunction(kStartScreenDelay, [this] {
        if (UIController* u = ui_Controller.get()) setShown(u->startGroup, true);
        zoomCamera(CameraMove::cameraOrtho, CameraMove::kStartScreenSize);
    });
    if (ui && dataHolder) ui->setTextLevel(dataHolder->gameData.missionNum + 1);
}

void GameManager::ResetLevel() {
    QC_LOG_INFO("NextLevel");
    // Replaying a won mission steps back over the advance the win made. A won last mission did not
    // advance, so it is the one replayed; and the index never goes below the first mission.
    if (dataHolder && missionAdvanced_) {
        int& num = dataHolder->gameData.missionNum;
        num = std::max(num - 1, 0);
    }
    // Cleared so that a second call does not step back again. A win at index 4 moves to 5, the
    // first call returns to 4, and another stays at 4.
    missionAdvanced_ = false;
    levelChange();
}

void GameManager::NextLevel() {
    levelChange();
}

void GameManager::btn_home() {
    if (UIController* ui = ui_Controller.get()) ui->setFadePanel();
    SceneManager::loadScene("GamePlay");
}

void GameManager::onWatchVideoGetCoin() {
    QC_LOG_INFO("onWatchVideoGetCoin");
    if (U8SDKInterface::Instance().getVideoFlag())
        EventManager::Instance().DispatchClientEvent(ClientEventType::StopAnimation);
    Ref<GameManager> self = this;
    SDKManager::Instance().ShowReward([self] {
        GameManager* gm = self.get();
        if (!gm) return;
        gm->watchVideoSuccess(true);
        GameTool::AddTotalVidoeCount();
    });
}

// At a RewardRate of 3 the grant is 300 coins. The coins are added before saving, since saveData
// copies the balance as it stands; an unfinished video changes nothing.
void GameManager::watchVideoSuccess(bool complete) {
    if (!complete) return;
    const int grant = GameTool::RewardRate * kGrantCoins;
    if (dataHolder) dataHolder->gameData.numWatchVideo += 1;
    addCoin(grant);
    saveData();
    showRewardCoin(grant);
    if (UIController* ui = ui_Controller.get()) ui->onClickPlay();
}

void GameManager::watchVideoFail() {
    if (NotificationPopup* popup = NotificationPopup::ins.get())
        popup->onShow(kVideoNotReady);
    else
        ToastMgr::Show(kVideoNotReady);  // a scene without the message box still says it
}

void GameManager::OnClickBtnNextLevel() {
    if (U8SDKInterface::Instance().getHiddenVideoFlag())
        EventManager::Instance().DispatchClientEvent(ClientEventType::StopAnimation);
    // The plain 100 coins are added and saved before the video is asked for, so they do not depend
    // on it. A finished video adds RewardRate times 100 on top: at rate 1 that makes 200 in all.
    // The rate is read when the video ends, not when the button is pressed.
    addCoin(kGrantCoins);
    saveData();
    Ref<GameManager> self = this;
    SDKManager::Instance().ShowHidenVideo([self] {
        GameManager* gm = self.get();
        if (!gm) return;
        const int grant = GameTool::RewardRate * kGrantCoins;
        gm->addCoin(grant);
        gm->saveData();
        gm->showRewardCoin(grant);
    });
}

// Only shows the amount; the caller has already added and saved it. The banner stays up after
// this, and gameWin hides it before the next win's panel.
void GameManager::showRewardCoin(int num) {
    if (Image* img = imgReward.get()) img->setSprite(spr_coin);
    if (Text* t = txtReward.get()) t->setText(std::to_string(num));
    setShown(rewardParrent, true);
}
