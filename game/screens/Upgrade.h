#pragma once
// The hero screen: a three-figure carousel over the hero roster, unlock by video (or coins), equip,
// and level-by-level upgrades of the equipped hero for coins.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/screens/PopupBase.h"

namespace eng {
class AudioSource;
class Button;
class GameObject;
class Image;
class SpriteRenderer;
class Text;
class Transform;
}  // namespace eng
class CoinFlyUp;
struct HeroPoints;
class DataHolder;
class GameManager;

class Upgrade : public PopupBase {
  public:
    static constexpr float kCentreScale = 35.f;
    static constexpr float kSideScale = 20.f;
    static constexpr float kMoveSeconds = 1.f;
    static constexpr float kTintSeconds = 0.5f;
    static constexpr float kUpgradeGuardSeconds = 2.f;
    static constexpr float kPanelRefreshSeconds = 1.f;
    static constexpr float kUnlockEffectSeconds = 5.f;
    static constexpr eng::Color kSideTint{0.5f, 0.5f, 0.5f, 1.f};

    static constexpr std::string_view kComingSoon = "敬请期待！";
    static constexpr std::string_view kCaptionUpgrade = "升级";
    static constexpr std::string_view kCaptionEquip = "装备";
    static constexpr std::string_view kCaptionUnlock = "解锁";
    static constexpr std::string_view kCaptionMax = "最大";
    static constexpr std::string_view kNotEnoughCoins = "金币不足. 是否进入商店?";
    static constexpr std::string_view kUnlocked = "恭喜! \n解锁英雄成功!!!";

    eng::Ref<eng::GameObject> ObjAd;
    // Carousel order; entry 1 is the centred, selected hero.
    std::array<eng::Ref<eng::GameObject>, 3> heroParrent;
    std::array<eng::Vec3, 3> posHero{{{-1.2f, 2.f, 0.f}, {0.f, 1.f, 0.f}, {1.2f, 2.f, 0.f}}};
    eng::Ref<DataHolder> dataHolder;
    eng::Ref<eng::Text> txtButtonUpgrade, txtButtonUpgrade_center;
    // Index of the centred hero's roster entry, -1 when the centre figure has none. An index rather
    // than a pointer: the roster's storage is replaced when a record is reloaded.
    int heroInfo = -1;
    eng::Ref<eng::Image> slider_attack, slider_defense, slider_hp;
    eng::Ref<eng::Text> txtPoint_attack, txtPoint_defense, txtPoint_hp;
    eng::Ref<eng::Text> txtGain_attack, txtGain_defense, txtGain_hp;
    eng::Ref<eng::GameObject> imgLock, imgEquiped;
    // The notification box (shown and hidden as a whole) and its parts. It covers the whole screen,
    // so nothing behind it can be pressed while it shows; `notifyBox` is the part that pops in.
    eng::Ref<eng::GameObject> notifyUpgrade;
    eng::Ref<eng::Transform> notifyBox;
    eng::Ref<eng::Text> txtNotifyUpgrade;
    eng::Ref<eng::Button> btnOkNotifyUpgrade, btnCancelNotifyUpgrade;
    eng::Ref<GameManager> gameManager;
    std::vector<eng::Ref<eng::GameObject>> toc_talvek, toc_morrik;
    // The armour worn at each level, shown with the hair of the same level.
    std::vector<eng::Ref<eng::GameObject>> armour_talvek, armour_morrik;
    eng::Ref<eng::GameObject> effectUnlockHero, effectUpgrade;
    eng::Ref<eng::Text> txtValueUpgrade;
    // The centred hero's name ("hero_name_" + nameHero in the table), empty for the coming-soon figure.
    eng::Ref<eng::Text> txtHeroName;
    bool updateting = false;
    eng::Ref<eng::AudioSource> audioSource;
    eng::AudioClipPtr aure, unlockSuccess;
    // The bow in each carousel figure's hand, dressed with the equipped bow.
    std::vector<eng::Ref<eng::SpriteRenderer>> figureBows;
    // Coins leaving the counter for a price paid.
    eng::Ref<CoinFlyUp> coinFly;

    void start() override;

    void btn_onLeft();
    void btn_onRight();
    void btn_Upgrade();
    void onCloseNotification();

    void onUpgrade();
    void onUnlockHero();
    void OnLockHeroByVideo();
    void openShopCoin();
    void onShowNotify(std::string content, std::function<void()> action);
    void onShowNotify(std::string content);
    // The roster index of the hero named `_name` (case ignored), -1 when there is none.
    int getinfo(std::string_view _name) const;
    void init();
    void updateToc();
    // The figures hold the equipped bow (bow 0 when the stored one is not owned).
    void updateBow();
    void onMoveObj();
    void playAudio(const eng::AudioClipPtr& audioClip);

    // The centred roster entry, or nullptr.
    HeroPoints* centreHero() const;

  protected:
    void onShowPopup() override;
    void onHidePopup() override;

  private:
    void placeFigures(float seconds);
    void reloadMatchHero();
    void clearUpgradeGuard();
    void unlockQuietly(int entry);
    // The notification with the text of `key`, which follows a language switch while it shows.
    void showNotifyKeyed(std::string_view key, std::string_view fallback, std::function<void()> action);
    void payFeedback(int price);
    // Which hero a video was asked for: an answer for another centre (the carousel moved while the
    // video played) or after the screen closed unlocks nothing.
    int videoHero_ = -1;
    bool videoPending_ = false;
};
