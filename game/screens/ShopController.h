#pragma once
// The bow shop: tab 0 lists the bows (buy, earn by videos, equip, preview), tab 1 holds the coin packs
// and video coin bundles; the info panel shows a bow's bonuses and upgrades it.
#include <array>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "game/screens/PopupBase.h"

namespace eng {
class AudioSource;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace eng
class CellShop;
class CoinFlyUp;
class DataHolder;
class GameManager;
class UIController;
struct ArcheryD;

class ShopController : public PopupBase {
  public:
    static constexpr int kMaxLevel = 5;
    static constexpr std::string_view kNotEnoughCoins = "金币不足!";
    static constexpr std::string_view kUpgradeNext = "升级下一个等级 :";
    static constexpr std::string_view kUpgradeTop = "升级最高等级";
    static constexpr std::string_view kVideoSuffix = " 视频";

    // A bow's bonuses at its level, and how full the info panel's bars are for them.
    struct Bonus {
        int dame, defense, hp;
        float fillDame() const { return static_cast<float>(dame) / 40.f; }
        float fillDefense() const { return static_cast<float>(defense) / 30.f; }
        float fillHp() const { return static_cast<float>(hp) / 50.f; }
    };
    static Bonus bonusOf(const ArcheryD& bow);

    eng::SpritePtr spr_normal, spr_select;
    std::vector<eng::Ref<eng::Image>> imgButtons;
    std::vector<eng::Ref<eng::GameObject>> groups;
    eng::Ref<DataHolder> dataHolder;
    eng::Ref<GameManager> gameManager;
    eng::Ref<eng::Transform> shopArcheryParrent;
    // Builds one cell under the given parent (the cell template).
    std::function<CellShop*(eng::Transform&)> cellTemplate;
    std::vector<eng::Ref<CellShop>> listArcheryShop;
    eng::Ref<CellShop> cellArcheryEquiped;
    eng::Ref<eng::AudioSource> audioSource;
    eng::AudioClipPtr audio_buyArcherySuccess, audio_upgradeArcherySuccess;
    eng::Ref<eng::Image> fill_attack, fill_defense, fill_hp;
    eng::Ref<eng::Text> txt_attackpoint, txt_defensepoint, txt_hppoint;
    eng::Ref<eng::Text> txt_coinUpgrade, txt_upgrade;
    // The upgrade button: offered only for an owned bow below the top level.
    eng::Ref<eng::GameObject> btnUpgrade;
    int TmpId = 0;
    eng::Ref<CellShop> TmpCell;
    // Raising a bow from level L costs entry L; shared with anything that prices bow upgrades.
    static constexpr std::array<int, 6> kCoinUpgradeArchery{200, 400, 650, 1000, 1500, 1500};
    const std::array<int, 6> coinUpgradeArchery = kCoinUpgradeArchery;
    eng::Ref<UIController> uIController;
    // Coins leaving the counter for a price paid.
    eng::Ref<CoinFlyUp> coinFly;

    void start() override;

    void btn_tab(int index);
    void onCreateTabArchery();
    void onShowInfoArchery(int id);
    CellShop* GetCellArchery(int id) const;
    void onBuy(int idItem, int prince, std::function<void()> buySuccess);
    void onWatchVideo(int id, CellShop* cell);
    void videoSuccess(int id, CellShop* cell);
    void onReview(int id);
    void onEquip(int id, std::function<void()> success);
    void btn_upgradeArchery(int id);
    void playAudio(const eng::AudioClipPtr& audioClip);
    void onClose() override;

    // The bow the info panel shows (its upgrade button acts on it).
    int infoId() const { return infoId_; }
    int currentTab() const { return tab_; }

  protected:
    void onShowPopup() override;
    void onHidePopup() override;

  private:
    // A bow id the records do not hold: logged, and the caller does nothing.
    bool knownBow(int id, std::string_view what) const;
    void click() const;
    int infoId_ = 0;
    int tab_ = 0;
    bool tabChosen_ = false;
    bool cellsBuilt_ = false;
    // One video at a time: a second press while one is asked for is ignored.
    bool videoPending_ = false;
};
