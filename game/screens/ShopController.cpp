/*
 * Runs the bow shop on the records held by DataHolder. start picks a tab and has the cells built
 * once; later shows refresh those cells from the records. The handlers take a bow id, check it
 * with knownBow, change the record, write it out and redraw the info panel. Coins are charged
 * through GameManager, and videoPending_ keeps video requests to one at a time. Previewing changes
 * the bow's sprite without touching the equipped id, which is why closing has to put the equipped
 * bow back.
 */
#include "game/screens/ShopController.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/DataHolder.h"
#include "game/data/GameTool.h"
#include "game/fighters/Hero.h"
#include "game/framework/Localization.h"
#include "game/framework/LocalizedText.h"
#include "game/framework/SoundManager.h"
#include "game/match/GameManager.h"
#include "game/screens/CellShop.h"
#include "game/screens/CoinFlyUp.h"
#include "game/screens/UIController.h"
#include "game/services/SDKManager.h"
#include "game/services/ToastMgr.h"

using namespace eng;

namespace {

// A text of the current language; the built-in (zh-cn) text when the table lacks the key.
std::string localized(std::string_view key, std::string_view fallback) {
    // Line breaks are converted after the lookup, so the fallback text gets them too.
    return Localization::LineBreaks(Localization::GetStringOr(key, fallback));
}
void setText(const Ref<Text>& t, std::string s) {
    if (Text* text = t.get())
        if (text->text() != s) text->setText(std::move(s));
}
// A caption of the table that follows a language switch.
void setKeyed(const Ref<Text>& t, std::string_view key, std::string_view fallback) {
    if (Text* text = t.get()) LocalizedText::setKeyed(*text, std::string(key), std::string(fallback));
}
void setShown(GameObject* g, bool shown) {
    if (g && g->activeSelf() != shown) g->setActive(shown);
}
}  // namespace

// A bow with dame 10, defense 5 and hp 8 at level 3 gives 10 + 6 = 16, 5 + 3 = 8 and 8 + 9 = 17;
// its attack bar is then 16 / 40 = 0.4 full.
ShopController::Bonus ShopController::bonusOf(const ArcheryD& bow) {
    return {bow.dame + 2 * bow.level, bow.defense + bow.level, bow.hp + 3 * bow.level};
}

void ShopController::click() const {
    if (SoundManager* s = SoundManager::ins.get()) s->play_audioClick();
}

// Handlers call this before anything else: once it returns true, dataHolder is set and the roster
// holds the id, so they use both without further checks. The text in `what` is there for the log.
bool ShopController::knownBow(int id, std::string_view what) const {
    const DataHolder* h = dataHolder.get();
    if (h && h->archeryData.hasArchery(id)) return true;
    QC_LOG_ERROR("Shop: {} for bow {}, which the bow roster does not hold; ignored", what, id);
    return false;
}

void ShopController::start() {
    // The HUD's coin shortcut may have chosen the coin tab as the shop was built, before this start.
    btn_tab(tabChosen_ ? tab_ : 0);
    onCreateTabArchery();
}

void ShopController::btn_tab(int index) {
    // Buttons and groups are matched to the index by position. Remembering the choice lets start
    // keep a tab picked before it ran.
    tab_ = index;
    tabChosen_ = true;
    for (size_t i = 0; i < imgButtons.size(); ++i)
        if (Image* img = imgButtons[i].get())
            img->setSprite(static_cast<int>(i) == index ? spr_select : spr_normal);
    for (size_t i = 0; i < groups.size(); ++i) setShown(groups[i].get(), static_cast<int>(i) == index);
    click();
}

void ShopController::onCreateTabArchery() {
    DataHolder* h = dataHolder.get();
    Transform* parent = shopArcheryParrent.get();
    if (!h || !parent || !cellTemplate) {
        QC_LOG_ERROR("Shop: no records, cell parent or cell template; the bow list stays empty");
        return;
    }
    if (!cellsBuilt_) {
        // Never cleared, so a second call adds no duplicate cells; onShowPopup also reads it to
        // know that there are cells to refresh.
        cellsBuilt_ = true;
        const auto& bows = h->archeryData.listArchery;
        for (size_t i = 0; i < bows.size(); ++i) {
            CellShop* cell = cellTemplate(*parent);
            if (!cell) continue;
            const ArcheryD& b = bows[i];
            // The avatar list runs parallel to the roster; where it is too short or holds no
            // sprite, the sprite is looked up by bow id.
            cell->onShow(b.id,
                         i < h->archeryAvatar.size() && h->archeryAvatar[i] ? h->archeryAvatar[i]
                                                                            : h->getArcherySpr(b.id),
                         b.prince, b.bought, b.numWatchVideo, b.numWatchVideoToGetFree, this);
            listArcheryShop.emplace_back(cell);
        }
    }
    GameData& g = h->gameData;
    // hasArchery is asked first, so that GetArcheryD is not called for an id the roster lacks.
    const bool owned =
        h->archeryData.hasArchery(g.ArcheryId) && h->archeryData.GetArcheryD(g.ArcheryId).bought;
    if (!owned) {
        QC_LOG_INFO("Shop: the equipped bow {} is not owned; bow 0 is equipped instead", g.ArcheryId);
        g.ArcheryId = 0;
        g.writePre();
        PlayerPrefs::save();
    }
    // Looked up after the correction above, so the marked cell and the panel agree with the stored
    // id.
    cellArcheryEquiped = GetCellArchery(g.ArcheryId);
    if (CellShop* c = cellArcheryEquiped.get()) c->onEquiped();
    onShowInfoArchery(g.ArcheryId);
}

void ShopController::onShowInfoArchery(int id) {
    if (!knownBow(id, "info")) return;
    // Kept so that a purchase or a video for another bow leaves the panel alone.
    infoId_ = id;
    const ArcheryD& bow = dataHolder->archeryData.GetArcheryD(id);
    const Bonus b = bonusOf(bow);
    if (Image* f = fill_attack.get()) f->setFillAmount(b.fillDame());
    if (Image* f = fill_defense.get()) f->setFillAmount(b.fillDefense());
    if (Image* f = fill_hp.get()) f->setFillAmount(b.fillHp());
    setText(txt_attackpoint, "+" + std::to_string(b.dame));
    setText(txt_defensepoint, "+" + std::to_string(b.defense));
    setText(txt_hppoint, "+" + std::to_string(b.hp));
    Text* caption = txt_upgrade.get();
    Text* price = txt_coinUpgrade.get();
    setShown(btnUpgrade.get(), bow.bought && bow.level < kMaxLevel);
    if (bow.bought) {
        if (caption) setShown(&caption->gameObject(), true);
        if (bow.level < kMaxLevel) {
            setKeyed(txt_upgrade, "shop_upgrade_next", kUpgradeNext);
            // A negative level is read as 0, and this branch ends below kMaxLevel, so the index
            // stays within 0 to 4. Level 2 shows 650, the same entry that btn_upgradeArchery
            // charges.
            setText(txt_coinUpgrade,
                    std::to_string(coinUpgradeArchery[static_cast<size_t>(std::max(bow.level, 0))]));
            if (price) setShown(&price->gameObject(), true);
        } else {
            setKeyed(txt_upgrade, "shop_upgrade_max", kUpgradeTop);
            if (price) setShown(&price->gameObject(), false);
        }
    } else {
        // A bow not yet owned keeps its bars and figures for comparison, but has no upgrade to
        // price.
        if (caption) setShown(&caption->gameObject(), false);
        if (price) setShown(&price->gameObject(), false);
    }
}

// Returns nullptr for an id without a cell, and for every id until onCreateTabArchery has built
// the list, so callers check the result.
CellShop* ShopController::GetCellArchery(int id) const {
    for (const Ref<CellShop>& c : listArcheryShop)
        if (CellShop* cell = c.get(); cell && cell->id == id) return cell;
    return nullptr;
}

void ShopController::onBuy(int idItem, int prince, std::function<void()> buySuccess) {
    GameManager* gm = gameManager.get();
    if (!knownBow(idItem, "a purchase") || !gm) return;
    ArcheryD& bow = dataHolder->archeryData.GetArcheryD(idItem);
    if (bow.bought) {
        QC_LOG_INFO("Shop: bow {} is owned already; the purchase is ignored", idItem);
        return;
    }
    // Holding exactly the price is enough: with 200 coins a bow for 200 is bought, with 199 the
    // player gets the toast and is taken to the coin tab. Nothing has been changed up to this
    // point.
    if (gm->coin < prince) {
        ToastMgr::Show(localized("shop_not_enough_coins", kNotEnoughCoins));
        btn_tab(1);
        return;
    }
    gm->addCoin(-prince);
    gm->saveData();
    if (CoinFlyUp* fly = coinFly.get())
        if (CellShop* cell = GetCellArchery(idItem); cell && cell->txtPrince)
            fly->flyFromCounter(cell->txtPrince->transform().position(), prince);
    // Runs before the record is marked as bought, so a callback that reads the record still finds
    // the bow unowned.
    if (buySuccess) buySuccess();
    bow.bought = true;
    // The purchase count is stored with the purchase, not left for whatever saves the progress next:
    // a game closed in between would lose it.
    dataHolder->gameData.unlockArchery += 1;
    dataHolder->gameData.writePre();
    dataHolder->archeryData.writePre();
    PlayerPrefs::save();
    // When the panel shows this bow, it now gains the caption, price and upgrade button of an
    // owned one.
    if (infoId_ == idItem) onShowInfoArchery(idItem);
    playAudio(audio_buyArcherySuccess);
}

void ShopController::onWatchVideo(int id, CellShop* cell) {
    if (!knownBow(id, "a video")) return;
    if (dataHolder->archeryData.GetArcheryD(id).bought) {
        QC_LOG_INFO("Shop: bow {} is owned already; no video is asked for", id);
        return;
    }
    if (videoPending_) {
        QC_LOG_INFO("Shop: a video is already asked for; the press for bow {} is ignored", id);
        return;
    }
    // Set before the request, so that an answer arriving during the ShowReward call would still
    // clear it.
    videoPending_ = true;
    // Both are looked up again when the video answers. Without the shop nothing is granted;
    // without the cell the grant goes through and there is just no cell to redraw.
    Ref<ShopController> self = this;
    Ref<CellShop> cellRef = cell;
    const bool asked = SDKManager::Instance().ShowReward(
        [self, id, cellRef] {
            ShopController* s = self.get();
            if (!s) {
                QC_LOG_WARN("Shop: a video for bow {} answered after the shop was gone; nothing granted", id);
                return;
            }
            s->videoPending_ = false;
            // The watched video is the player's even when the shop closed meanwhile: the cells and
            // records are still there.
            if (!s->isOpen())
                QC_LOG_INFO("Shop: a video for bow {} answered after the shop closed; granted", id);
            s->TmpId = id;
            s->TmpCell = cellRef;
            s->videoSuccess(s->TmpId, s->TmpCell.get());
            GameTool::AddTotalVidoeCount();
        },
        [self] {
            if (ShopController* s = self.get()) s->videoPending_ = false;
        });
    if (!asked) videoPending_ = false;  // nothing will answer: the next press may ask again
}

void ShopController::videoSuccess(int id, CellShop* cell) {
    if (!knownBow(id, "a watched video")) return;
    DataHolder* h = dataHolder.get();
    ArcheryD& bow = h->archeryData.GetArcheryD(id);
    // A damaged negative count must not swallow the video just watched.
    bow.numWatchVideo = std::max(bow.numWatchVideo, 0) + 1;
    // The bow may have been bought with coins while the video ran; the check keeps unlockArchery
    // from counting it twice.
    if (bow.numWatchVideo >= 1 && !bow.bought) {
        bow.bought = true;
        h->gameData.unlockArchery += 1;
    }
    h->archeryData.writePre();
    if (cell)
        cell->onShow(bow.id, cell->avatar ? cell->avatar->sprite() : h->getArcherySpr(id), bow.prince,
                     bow.bought, bow.numWatchVideo, bow.numWatchVideoToGetFree, this);
    h->gameData.numWatchVideo += 1;
    if (GameManager* gm = gameManager.get())
        gm->saveData();
    else {
        // With no match controller to save through, the game data is written and flushed here,
        // after both counters have been raised.
        h->gameData.writePre();
        PlayerPrefs::save();
    }
    if (infoId_ == id) onShowInfoArchery(id);
}

void ShopController::onReview(int id) {
    if (!knownBow(id, "a preview")) return;
    // ArcheryId is left alone, so setUpArchery can later return to the equipped bow.
    if (GameManager* gm = gameManager.get()) gm->setSpriteArchery(id);
    onShowInfoArchery(id);
}

void ShopController::onEquip(int id, std::function<void()> success) {
    if (!knownBow(id, "equipping")) return;
    DataHolder* h = dataHolder.get();
    if (!h->archeryData.GetArcheryD(id).bought) {
        QC_LOG_ERROR("Shop: bow {} is not owned and cannot be equipped", id);
        return;
    }
    // The old cell is told while cellArcheryEquiped still points to it. Doing this after success
    // would unmark the new cell when the same bow is equipped again.
    if (CellShop* old = cellArcheryEquiped.get()) old->onDisEquip();
    if (success) success();
    cellArcheryEquiped = GetCellArchery(id);
    h->gameData.ArcheryId = id;
    h->gameData.writePre();
    PlayerPrefs::save();
    // Comes after the new ArcheryId is stored, because it sets up the bow that is equipped.
    if (GameManager* gm = gameManager.get()) gm->setUpArchery();
    onShowInfoArchery(id);
}

void ShopController::btn_upgradeArchery(int id) {
    if (knownBow(id, "an upgrade")) {
        ArcheryD& bow = dataHolder->archeryData.GetArcheryD(id);
        GameManager* gm = gameManager.get();
        if (bow.level < kMaxLevel && gm && bow.bought) {
            // Read before the level rises: going from level 1 to 2 costs 400, and the redraw below
            // then offers 650.
            const int price = coinUpgradeArchery[static_cast<size_t>(std::max(bow.level, 0))];
            if (gm->coin < price) {
                btn_tab(1);
            } else {
                gm->addCoin(-price);
                if (CoinFlyUp* fly = coinFly.get(); fly && txt_coinUpgrade)
                    fly->flyFromCounter(txt_coinUpgrade->transform().position(), price);
                // A negative level counts as 0 here as it does for the price, so -2 pays 200 and
                // becomes level 1.
                bow.level = std::max(bow.level, 0) + 1;
                dataHolder->archeryData.writePre();
                onShowInfoArchery(id);
                gm->saveData();
                if (Hero* hero = gm->hero.get()) hero->onShowEffectUpgradeArchery();
                playAudio(audio_upgradeArcherySuccess);
            }
        }
    }
    click();
}

void ShopController::playAudio(const AudioClipPtr& audioClip) {
    AudioSource* a = audioSource.get();
    if (!a || !audioClip) return;
    // The volume is taken afresh for each sound, so a change made in the settings applies to the
    // next one.
    if (SoundManager* s = SoundManager::ins.get()) a->setVolume(s->volumeSound);
    // The source holds one clip, so a new sound takes the place of the previous one.
    a->setClip(audioClip);
    a->play();
}

void ShopController::onClose() {
    if (UIController* ui = uIController.get()) {
        // With a HUD the whole closing is left to it, and the base onClose is not called from
        // here.
        ui->btn_closeShop();
        return;
    }
    // No HUD (a shop shown on its own): put the equipped bow back and hide.
    if (GameManager* gm = gameManager.get()) gm->setUpArchery();
    PopupBase::onClose();
}

void ShopController::onShowPopup() {
    PopupBase::onShowPopup();
    // Cells shown again take the records and the language as they are now.
    if (DataHolder* h = dataHolder.get(); h && cellsBuilt_) {
        for (const Ref<CellShop>& c : listArcheryShop) {
            CellShop* cell = c.get();
            // Cells whose bow has left the roster are passed over and keep what they last showed.
            if (!cell || !h->archeryData.hasArchery(cell->id)) continue;
            const ArcheryD& b = h->archeryData.GetArcheryD(cell->id);
            cell->onShow(b.id, cell->avatar ? cell->avatar->sprite() : h->getArcherySpr(b.id), b.prince,
                         b.bought, b.numWatchVideo, b.numWatchVideoToGetFree, this);
        }
        // Comes after the loop, because onShow has just redrawn each cell from its record and is
        // not told which bow is equipped.
        if (CellShop* equipped = cellArcheryEquiped.get()) equipped->onEquiped();
    }
    SDKManager::Instance().ShowBanner("0");
    SDKManager::Instance().ShowInters();
    // The panel opens on the equipped bow, not on the one previewed last; an id the roster lacks
    // falls back to bow 0.
    if (DataHolder* h = dataHolder.get())
        onShowInfoArchery(h->archeryData.hasArchery(h->gameData.ArcheryId) ? h->gameData.ArcheryId : 0);
}

void ShopController::onHidePopup() {
    // A video still unanswered when the shop closes must not block requests at the next opening;
    // its success callback grants the bow all the same.
    videoPending_ = false;
    SDKManager::Instance().ShowBanner("0");
    SDKManager::Instance().ShowInters();
}
