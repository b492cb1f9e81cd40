/*
 * Runs the hero screen: a carousel of figures whose centre one decides what the panel shows and
 * what the main button does. Turning the carousel rotates heroParrent, looks up the centre
 * figure's name in the roster and stores the index in heroInfo; init then redraws the panel from
 * that record. The main button reads its own caption to choose between equipping, upgrading and
 * unlocking by video. Changes go into the shared records, are saved, and then the panel is
 * redrawn. updateting and videoPending_ hold off a second upgrade or video request while one is
 * under way.
 */
#include "game/screens/Upgrade.h"

#include <algorithm>
#include <cctype>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FindObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/DataHolder.h"
#include "game/data/GameTool.h"
#include "game/fighters/Hero.h"
#include "game/framework/Localization.h"
#include "game/framework/LocalizedText.h"
#include "game/framework/SoundManager.h"
#include "game/match/GameManager.h"
#include "game/screens/CoinFlyUp.h"
#include "game/screens/UIController.h"
#include "game/services/SDKManager.h"

using namespace eng;

namespace {

// A text of the current language; the built-in (zh-cn) text when the table lacks the key.
std::string localized(std::string_view key, std::string_view fallback) {
    return Localization::LineBreaks(Localization::GetStringOr(key, fallback));
}

// The size test comes first because this form of std::equal would otherwise read past the end of a
// shorter b. The casts matter as well: std::tolower is undefined for negative values, which the
// bytes of non-ASCII text can have in a plain char.
bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

void setShown(const Ref<GameObject>& go, bool shown) {
    if (GameObject* g = go.get()) g->setActive(shown);
}

void setText(const Ref<Text>& t, std::string_view s) {
    if (Text* text = t.get()) LocalizedText::setPlain(*text, std::string(s));
}

// A caption of the table that follows a language switch; the built-in (zh-cn) text when the table
// lacks the key.
void setKeyed(const Ref<Text>& t, std::string_view key, std::string_view fallback) {
    if (Text* text = t.get()) LocalizedText::setKeyed(*text, std::string(key), std::string(fallback));
}

void playClick() {
    if (SoundManager* s = SoundManager::ins.get()) s->play_audioClick();
}

void tintFigure(GameObject& figure, Color tint, float seconds) {
    std::vector<SpriteRenderer*> parts;
    figure.getComponentsInChildren<SpriteRenderer>(parts, true);
    for (SpriteRenderer* r : parts) {
        // A tint still running from the previous move would go on overwriting the new colour.
        Tweens::kill(*r);
        if (seconds <= 0)
            r->setColor(tint);
        else
            Tweens::colorTo(*r, tint, seconds);
    }
}

}  // namespace

// Zero seconds puts the figures in place without a tween. heroInfo has to be set before init,
// which reads the record through centreHero.
void Upgrade::start() {
    placeFigures(0);
    if (GameObject* centre = heroParrent[1].get()) heroInfo = getinfo(centre->name());
    init();
}

// Gives each figure the place of its index in heroParrent: index 1 is the centre, untinted and at
// kCentreScale, the others are tinted and at kSideScale. Old tweens are killed first, so quick
// presses of the arrows do not leave two moves pulling at one figure.
void Upgrade::placeFigures(float seconds) {
    for (size_t i = 0; i < heroParrent.size(); ++i) {
        GameObject* figure = heroParrent[i].get();
        if (!figure) continue;
        const bool centre = i == 1;
        Transform& t = figure->transform();
        Tweens::kill(t);
        const float scale = centre ? kCentreScale : kSideScale;
        if (seconds <= 0) {
            t.setLocalPosition(posHero[i]);
            t.setLocalScale({scale, scale, scale});
        } else {
            Tweens::localMoveTo(t, posHero[i], seconds);
            Tweens::scaleTo(t, scale, seconds);
        }
        tintFigure(*figure, centre ? Color{1, 1, 1, 1} : kSideTint, seconds <= 0 ? 0 : kTintSeconds);
    }
}

// Rotates one place towards the front. With three figures, A, B, C become B, C, A: C takes the
// centre and A wraps round to the other end.
void Upgrade::btn_onLeft() {
    std::rotate(heroParrent.begin(), heroParrent.begin() + 1, heroParrent.end());
    onMoveObj();
    playClick();
}

// The reverse iterators rotate the other way: A, B, C become C, A, B, which brings A to the
// centre.
void Upgrade::btn_onRight() {
    std::rotate(heroParrent.rbegin(), heroParrent.rbegin() + 1, heroParrent.rend());
    onMoveObj();
    playClick();
}

// heroInfo must follow the new centre before the redraw. An empty centre gives -1, which init
// shows as a hero still to come.
void Upgrade::onMoveObj() {
    placeFigures(kMoveSeconds);
    GameObject* centre = heroParrent[1].get();
    heroInfo = centre ? getinfo(centre->name()) : -1;
    init();
}

// Links a figure to its roster entry by comparing the object's name with nameHero, ignoring case,
// so renaming either one breaks the link. No match, or no holder, gives -1.
int Upgrade::getinfo(std::string_view _name) const {
    const DataHolder* h = dataHolder.get();
    if (!h) return -1;
    const auto& roster = h->heroData.heroPoints;
    for (size_t i = 0; i < roster.size(); ++i)
        if (equalsIgnoreCase(roster[i].nameHero, _name)) return static_cast<int>(i);
    return -1;
}

// Returns a pointer into the roster vector: writing through it changes the shared record, and it
// must not be kept across anything that resizes the vector. Null stands for no holder or an index
// outside the roster. The negative test comes before the cast, which would turn -1 into a huge
// index.
HeroPoints* Upgrade::centreHero() const {
    DataHolder* h = dataHolder.get();
    if (!h || heroInfo < 0 || static_cast<size_t>(heroInfo) >= h->heroData.heroPoints.size()) return nullptr;
    return &h->heroData.heroPoints[static_cast<size_t>(heroInfo)];
}

// Redraws the panel from the centred hero's record and changes no saved data, so it can be called
// whenever the records or the centre change. The captions written here are also what btn_Upgrade
// decides by.
void Upgrade::init() {
    HeroPoints* hero = centreHero();
    DataHolder* h = dataHolder.get();
    // This layout shows one centred caption and no price. The other labels are hidden but not
    // cleared, and btn_Upgrade still reads txtButtonUpgrade, so that label needs its text here
    // too.
    auto showCentred = [&] {
        if (Text* t = txtButtonUpgrade_center.get()) t->gameObject().setActive(true);
        if (Text* t = txtButtonUpgrade.get()) t->gameObject().setActive(false);
        if (Text* t = txtValueUpgrade.get()) t->gameObject().setActive(false);
    };
    if (hero)
        setKeyed(txtHeroName, "hero_name_" + hero->nameHero, hero->nameHero);
    else
        setText(txtHeroName, "");
    // A figure without a roster entry, or with an entry that has no levels, stops here: the level
    // index and points.back() below need at least one row.
    if (!hero || !h || hero->points.empty()) {
        if (hero) QC_LOG_ERROR("Upgrade: hero '{}' has no levels in the roster", hero->nameHero);
        setKeyed(txtButtonUpgrade, "hero_coming_soon", kComingSoon);
        setKeyed(txtButtonUpgrade_center, "hero_coming_soon", kComingSoon);
        setShown(imgLock, true);
        setShown(ObjAd, false);
        setShown(imgEquiped, false);
        showCentred();
        for (const Ref<Text>* t : {&txtGain_attack, &txtGain_defense, &txtGain_hp}) setText(*t, "");
        updateToc();
        updateBow();
        return;
    }

    const int last = static_cast<int>(hero->points.size()) - 1;
    // A stored level outside the table shows as the nearest level.
    const int level = std::clamp(hero->level, 0, last);
    const bool equipped = equalsIgnoreCase(h->gameData.heroEquiped, hero->nameHero);
    if (equipped) {
        setShown(imgEquiped, true);
        setShown(imgLock, false);
        setShown(ObjAd, false);
        setKeyed(txtButtonUpgrade, "hero_btn_upgrade", kCaptionUpgrade);
        // Row level + 1 holds the price of reaching it, so a hero at level 2 shows the coinUpgrade
        // of row 3, the same amount onUpgrade charges.
        if (level < last)
            setText(txtValueUpgrade,
                    std::to_string(hero->points[static_cast<size_t>(level + 1)].coinUpgrade));
        if (Text* t = txtButtonUpgrade.get()) t->gameObject().setActive(true);
        if (Text* t = txtValueUpgrade.get()) t->gameObject().setActive(true);
        if (Text* t = txtButtonUpgrade_center.get()) t->gameObject().setActive(false);
    } else {
        setShown(imgEquiped, false);
        if (hero->isUnlock) {
            setKeyed(txtButtonUpgrade, "hero_btn_equip", kCaptionEquip);
            setKeyed(txtButtonUpgrade_center, "hero_btn_equip", kCaptionEquip);
            setShown(imgLock, false);
            setShown(ObjAd, false);
        } else {
            setKeyed(txtButtonUpgrade, "hero_btn_unlock", kCaptionUnlock);
            setKeyed(txtButtonUpgrade_center, "hero_btn_unlock", kCaptionUnlock);
            setText(txtValueUpgrade, std::to_string(hero->valueHero));
            setShown(imgLock, true);
            setShown(ObjAd, true);
        }
        showCentred();
    }

    const HeroPoint& p = hero->points[static_cast<size_t>(level)];
    // The last row serves as full scale: a dame of 30 against 120 in the last row fills a quarter
    // of the bar. A maximum of zero gives an empty bar instead of a division by zero.
    const HeroPoint& m = hero->points.back();
    auto bar = [](const Ref<Image>& img, int v, int max) {
        if (Image* i = img.get())
            i->setFillAmount(max > 0 ? static_cast<float>(v) / static_cast<float>(max) : 0.f);
    };
    bar(slider_attack, p.dame, m.dame);
    bar(slider_defense, p.defense, m.defense);
    bar(slider_hp, p.hp, m.hp);
    auto value = [](const Ref<Text>& t, int v, int max) {
        setText(t, std::to_string(v) + "/" + std::to_string(max));
    };
    value(txtPoint_attack, p.dame, m.dame);
    value(txtPoint_defense, p.defense, m.defense);
    value(txtPoint_hp, p.hp, m.hp);

    // A gain is the next row minus this one: a dame of 30 now and 36 in the next row shows +6.
    if (level < last) {
        const HeroPoint& n = hero->points[static_cast<size_t>(level + 1)];
        setText(txtGain_attack, "+" + std::to_string(n.dame - p.dame));
        setText(txtGain_defense, "+" + std::to_string(n.defense - p.defense));
        setText(txtGain_hp, "+" + std::to_string(n.hp - p.hp));
    } else {
        // Runs after the equipped branch above, so for an equipped hero at the last level this
        // caption replaces the upgrade one and showCentred takes the price away again.
        for (const Ref<Text>* t : {&txtGain_attack, &txtGain_defense, &txtGain_hp}) setText(*t, "");
        const std::string_view key = equipped ? "hero_btn_max" : "hero_btn_equip";
        const std::string_view fallback = equipped ? kCaptionMax : kCaptionEquip;
        setKeyed(txtButtonUpgrade, key, fallback);
        setKeyed(txtButtonUpgrade_center, key, fallback);
        showCentred();
    }
    updateToc();
    updateBow();
}

// The ownership test asks hasArchery before it indexes listArchery, so an id that is turned down
// is not used as an index. Renderers already showing the bow are left alone, which keeps the
// repeated calls from init cheap.
void Upgrade::updateBow() {
    const DataHolder* h = dataHolder.get();
    if (!h) return;
    const int stored = h->gameData.ArcheryId;
    // Bow 0 for a stored bow that is not owned, as the duel's hero is dressed.
    const bool owned =
        h->archeryData.hasArchery(stored) && h->archeryData.listArchery[static_cast<size_t>(stored)].bought;
    const SpritePtr bow = h->getArcherySpr(owned ? stored : 0);
    for (const Ref<SpriteRenderer>& r : figureBows)
        if (SpriteRenderer* renderer = r.get(); renderer && renderer->sprite() != bow)
            renderer->setSprite(bow);
}

// Shows the piece whose index equals the hero's level and hides the rest. The lists are tied to
// roster positions, 0 for talvek and 1 for morrik, so reordering the roster would swap their
// levels. The level is used as stored, without the clamp of init: one with no piece at its index
// hides the whole list.
void Upgrade::updateToc() {
    const DataHolder* h = dataHolder.get();
    if (!h) return;
    auto show = [&](std::vector<Ref<GameObject>>& toc, size_t entry) {
        if (entry >= h->heroData.heroPoints.size()) return;
        const int level = h->heroData.heroPoints[entry].level;
        for (size_t i = 0; i < toc.size(); ++i)
            if (GameObject* g = toc[i].get())
                if (g->activeSelf() != (static_cast<int>(i) == level))
                    g->setActive(static_cast<int>(i) == level);
    };
    show(toc_talvek, 0);
    show(toc_morrik, 1);
    show(armour_talvek, 0);
    show(armour_morrik, 1);
}

// Picks the action by comparing the side caption with texts of the current language, so init must
// write that caption through the same keys and fallbacks as are used here. The captions for the
// highest level and for a hero still to come match no branch and give just the click.
void Upgrade::btn_Upgrade() {
    const Text* side = txtButtonUpgrade.get();
    const std::string caption = side ? side->text() : std::string();
    HeroPoints* hero = centreHero();
    if (hero && equalsIgnoreCase(caption, localized("hero_btn_equip", kCaptionEquip))) {
        DataHolder* h = dataHolder.get();
        // The new name has to be in the record before init runs, since init compares against it to
        // show the hero as equipped.
        h->gameData.heroEquiped = hero->nameHero;
        h->gameData.writePre();
        PlayerPrefs::save();
        init();
        reloadMatchHero();
    } else if (hero && equalsIgnoreCase(caption, localized("hero_btn_upgrade", kCaptionUpgrade))) {
        onUpgrade();
    } else if (hero && equalsIgnoreCase(caption, localized("hero_btn_unlock", kCaptionUnlock))) {
        if (videoPending_) {
            QC_LOG_INFO("Upgrade: a video is already asked for; the second press is ignored");
        } else {
            videoPending_ = true;
            // The player can turn the carousel or close the screen while the video plays, so the
            // hero it was asked for is remembered apart from heroInfo.
            videoHero_ = heroInfo;
            Ref<Upgrade> self = this;
            const bool asked = SDKManager::Instance().ShowReward(
                [self] {
                    Upgrade* u = self.get();
                    if (!u) {
                        QC_LOG_WARN(
                            "Upgrade: a video answered after the hero screen was gone; nothing unlocked");
                        return;
                    }
                    u->videoPending_ = false;
                    // OnLockHeroByVideo unlocks whichever hero is centred, so it serves only while
                    // that is still the one asked for and the screen is open. Otherwise the unlock
                    // goes by the stored index, without the effects.
                    if (u->videoHero_ == u->heroInfo && u->isOpen())
                        u->OnLockHeroByVideo();
                    else
                        u->unlockQuietly(u->videoHero_);
                    GameTool::AddTotalVidoeCount();
                },
                [self] {
                    if (Upgrade* u = self.get()) u->videoPending_ = false;
                });
            if (!asked) videoPending_ = false;  // nothing will answer: the next press may ask again
        }
    }
    playClick();
}

// Buys one level for the centred hero: checks first, then the payment, then the level and its
// save, then the effects. Level 8 is the last that can be raised, so 9 is the highest reached
// here. The table check covers shorter tables: with five rows, level 4 is refused because there is
// no row 5.
void Upgrade::onUpgrade() {
    HeroPoints* hero = centreHero();
    GameManager* gm = gameManager.get();
    if (updateting || !hero || !gm || hero->level > 8) return;
    if (hero->level < 0 || static_cast<size_t>(hero->level + 1) >= hero->points.size()) {
        QC_LOG_ERROR("Upgrade: hero '{}' at level {} has no next level in its table", hero->nameHero,
                     hero->level);
        return;
    }
    const int price = hero->points[static_cast<size_t>(hero->level + 1)].coinUpgrade;
    setShown(notifyUpgrade, false);
    // Neither coins nor level have changed at this point, so the player can leave for the coin
    // shop and try again later.
    if (gm->coin < price) {
        Ref<Upgrade> self = this;
        showNotifyKeyed("hero_not_enough_coins", kNotEnoughCoins, [self] {
            if (Upgrade* u = self.get()) u->openShopCoin();
        });
        return;
    }
    // Set before the payment and held until clearUpgradeGuard runs, so a quick double press pays
    // for one level.
    updateting = true;
    gm->addCoin(-price);
    gm->saveData();
    payFeedback(price);
    hero->level += 1;
    // Coins and level are written through different objects, the manager above and heroData here.
    // PlayerPrefs::save follows the last of these writes so that it covers the level too.
    dataHolder->heroData.writePre();
    PlayerPrefs::save();
    reloadMatchHero();
    setShown(effectUpgrade, true);
    Ref<Upgrade> self = this;
    delayFunction(kUpgradeGuardSeconds, [self] {
        if (Upgrade* u = self.get()) u->clearUpgradeGuard();
    });
    // The animator is looked for on the figure's first child, not on the figure itself, so the
    // order of the children matters.
    if (GameObject* centre = heroParrent[1].get())
        if (Transform* first = centre->transform().child(0))
            if (Animator* a = first->gameObject().getComponent<Animator>()) a->play("HP+");
    // The panel keeps the old numbers until this redraw. init looks the centre up again, so a
    // carousel turned in the meantime is drawn for its new hero.
    delayFunction(kPanelRefreshSeconds, [self] {
        if (Upgrade* u = self.get()) u->init();
    });
    playAudio(aure);
}

// Ends the effect, the guard and the sound together. The stop applies to whatever clip audioSource
// is playing by then, not just the upgrade's own.
void Upgrade::clearUpgradeGuard() {
    setShown(effectUpgrade, false);
    updateting = false;
    if (AudioSource* a = audioSource.get()) a->stop();
}

// Works on a roster index, independent of the centred hero, and shows no box or effect. An index
// outside the roster is ignored.
void Upgrade::unlockQuietly(int entry) {
    DataHolder* h = dataHolder.get();
    if (!h || entry < 0 || static_cast<size_t>(entry) >= h->heroData.heroPoints.size()) return;
    HeroPoints& hero = h->heroData.heroPoints[static_cast<size_t>(entry)];
    // The video was watched to the end: the hero it was asked for is the player's even though the
    // screen closed or turned to another figure meanwhile.
    QC_LOG_INFO("Upgrade: a video answered after the screen moved on; hero '{}' unlocked", hero.nameHero);
    hero.isUnlock = true;
    h->heroData.writePre();
    PlayerPrefs::save();
    if (isOpen()) init();
}

// Unlocks for coins. A hero already unlocked is refused, so it cannot be paid for twice. After the
// payment, OnLockHeroByVideo does the unlock, its save and the effects.
void Upgrade::onUnlockHero() {
    setShown(notifyUpgrade, false);
    HeroPoints* hero = centreHero();
    GameManager* gm = gameManager.get();
    if (!hero || !gm || hero->isUnlock) return;
    if (gm->coin < hero->valueHero) {
        Ref<Upgrade> self = this;
        showNotifyKeyed("hero_not_enough_coins", kNotEnoughCoins, [self] {
            if (Upgrade* u = self.get()) u->openShopCoin();
        });
        return;
    }
    gm->addCoin(-hero->valueHero);
    gm->saveData();
    payFeedback(hero->valueHero);
    OnLockHeroByVideo();
}

// The common ending of an unlock by video and one by coins. It takes no payment and acts on the
// centred hero, so a caller must have settled the price and made sure that the right figure is in
// the centre.
void Upgrade::OnLockHeroByVideo() {
    setShown(notifyUpgrade, false);
    HeroPoints* hero = centreHero();
    if (!hero) return;
    hero->isUnlock = true;
    dataHolder->heroData.writePre();
    PlayerPrefs::save();
    init();
    setShown(effectUnlockHero, true);
    Ref<Upgrade> self = this;
    delayFunction(kUnlockEffectSeconds, [self] {
        if (Upgrade* u = self.get()) setShown(u->effectUnlockHero, false);
    });
    onShowNotify(localized("hero_unlock_success", kUnlocked));
    setKeyed(txtNotifyUpgrade, "hero_unlock_success", kUnlocked);
    playAudio(unlockSuccess);
}

// Fills and opens the question box. OK runs the action and plays the click but does not close the
// box, so an action has to hide notifyUpgrade itself. An empty action leaves just the click.
void Upgrade::onShowNotify(std::string content, std::function<void()> action) {
    if (Button* cancel = btnCancelNotifyUpgrade.get()) cancel->gameObject().setActive(true);
    setText(txtNotifyUpgrade, content);
    Ref<Upgrade> self = this;
    if (Button* ok = btnOkNotifyUpgrade.get()) {
        // Listeners of the previous question are dropped; otherwise OK would run the old action
        // along with the new one.
        ok->onClick.removeAllListeners();
        ok->onClick.addListener([action = std::move(action)] {
            if (action) action();
            playClick();
        });
    }
    if (Button* cancel = btnCancelNotifyUpgrade.get()) {
        cancel->onClick.removeAllListeners();
        cancel->onClick.addListener([self] {
            if (Upgrade* u = self.get()) u->onCloseNotification();
        });
    }
    if (GameObject* layer = notifyUpgrade.get()) {
        layer->setActive(true);
        Transform& box = notifyBox ? *notifyBox : layer->transform();
        // The box grows from 0.6 to full size. Its scale is reset after the kill, so an
        // interrupted opening does not become the new end size, and unscaled time lets it run
        // while the time scale is 0.
        Tweens::kill(box);
        box.setLocalScale({1, 1, 1});
        Tweens::scaleTo(box, 0.6f, kOpenSeconds).from().setEase(Ease::OutBack).setUnscaled();
    }
}

void Upgrade::showNotifyKeyed(std::string_view key, std::string_view fallback, std::function<void()> action) {
    onShowNotify(localized(key, fallback), std::move(action));
    // onShowNotify has just written plain text into the same label, so the key must be attached
    // afterwards for the message to follow a language switch.
    setKeyed(txtNotifyUpgrade, key, fallback);
}

// Runs after the coins are taken and is display alone. The button caption stands in as the target
// when there is no price label; without a target or coinFly nothing flies.
void Upgrade::payFeedback(int price) {
    // The coins go to the price on the main button.
    CoinFlyUp* fly = coinFly.get();
    const Text* at = txtValueUpgrade ? txtValueUpgrade.get() : txtButtonUpgrade.get();
    if (fly && at) fly->flyFromCounter(at->transform().position(), price);
}

// A message with OK alone. Cancel is hidden after the call to the other overload, because that one
// shows it each time.
void Upgrade::onShowNotify(std::string content) {
    Ref<Upgrade> self = this;
    onShowNotify(std::move(content), [self] {
        if (Upgrade* u = self.get()) setShown(u->notifyUpgrade, false);
    });
    if (Button* cancel = btnCancelNotifyUpgrade.get()) cancel->gameObject().setActive(false);
}

void Upgrade::onCloseNotification() {
    setShown(notifyUpgrade, false);
    playClick();
}

// Closes this screen before asking for the coin tab. btn_openShopCoin does nothing unless the
// start group is showing and no match is running.
void Upgrade::openShopCoin() {
    setShown(notifyUpgrade, false);
    PopupBase::onClose();
    if (UIController* ui = findObjectOfType<UIController>())
        ui->btn_openShopCoin();
    else
        QC_LOG_WARN("Upgrade: no HUD to open the coin shop from");
}

// The volume is taken from SoundManager at each play, so a changed setting applies from the next
// sound on. An unset source or clip plays nothing.
void Upgrade::playAudio(const AudioClipPtr& audioClip) {
    AudioSource* a = audioSource.get();
    if (!a || !audioClip) return;
    if (SoundManager* s = SoundManager::ins.get()) a->setVolume(s->volumeSound);
    a->setClip(audioClip);
    a->play();
}

// Call it once the records hold the new state, as equipping and upgrading do, since it makes the
// match's hero request its data and sprite again. Without a manager or a hero in the match it does
// nothing.
void Upgrade::reloadMatchHero() {
    GameManager* gm = gameManager.get();
    if (Hero* hero = gm ? gm->hero.get() : nullptr) {
        hero->requestDataHero();
        hero->requestSpriteHero();
    }
}

void Upgrade::onShowPopup() {
    PopupBase::onShowPopup();
    SDKManager::Instance().ShowBanner("0");
    SDKManager::Instance().ShowInters();
    // The records may have changed while the screen was hidden (coins won, a hero equipped elsewhere).
    if (dataHolder) init();
}

void Upgrade::onHidePopup() {
    // The guard's delayed call dies with the hidden object; a guard left set would refuse every later
    // upgrade.
    if (updateting) clearUpgradeGuard();
    // A video still unanswered no longer blocks a new request after reopening. If its answer comes
    // late, the callback can still unlock the hero through videoHero_.
    videoPending_ = false;
    // A box left up would greet the next opening with an answer to an old question.
    setShown(notifyUpgrade, false);
    SDKManager::Instance().ShowBanner("0");
    SDKManager::Instance().ShowInters();
}
