// The hero screen built on the real scene: the carousel, unlocking by video, equipping and the
// level-by-level upgrades, each result read back from the store file.
#include <vector>

#include "content/screens/meta/HeroScreen.h"
#include "content/screens/meta/ShopScreen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/framework/Localization.h"
#include "game/screens/CellShop.h"
#include "game/screens/CoinFlyUp.h"
#include "game/screens/ShopController.h"
#include "game/screens/UIController.h"
#include "game/screens/Upgrade.h"
#include "tests/content/screens/meta/MetaShopFixture.h"

namespace {

// Drives the hero screen on the real scene, mostly by calling the component's button methods and
// once through pointer presses, and then checks the panel's labels and objects, the records in the
// store file and the live match. A test sets the seed fields first and then calls open(), which
// saves them before it builds the screen, so a seed changed after open() has no effect. Time
// advances through step() and frame(), and the waits are sized around a panel refresh after one
// second and an upgrade guard of two. The test that enters through the HUD skips open() and sets
// the screen pointer itself.
class HeroScreenTest : public MetaShopFixture {
  protected:
    // Seeds the records as an earlier session left them, then opens the screen.
    void open() {
        // A negative seed keeps what the scene loaded, so 0 is a real value: level 0 is written,
        // -1 is not. Entry 0 of the roster is talvek.
        if (talvekLevel >= 0) holder->heroData.heroPoints[0].level = talvekLevel;
        if (coins >= 0) match->coin = coins;
        match->saveData();
        holder->heroData.writePre();
        eng::PlayerPrefs::save();
        // The live hero fetches its data only after the seeded level is in the roster; asked
        // earlier, it would work from the old level.
        hero->requestDataHero();
        root = content::buildHeroScreen(canvas());
        ASSERT_NE(root, nullptr);
        up = root->getComponent<Upgrade>();
        root->setActive(true);
        // One frame runs with the screen active before a test reads a label or presses a button.
        frame();
    }
    // The main button has two labels that carry the same caption: this one stands beside a price,
    // and the centred one takes over when there is no price, as at the top level.
    std::string side() const { return up->txtButtonUpgrade->text(); }
    std::string centred() const { return up->txtButtonUpgrade_center->text(); }
    // An empty reference counts as not shown. Only the object's own flag is read, so an inactive
    // parent does not change the answer.
    bool shown(const eng::Ref<eng::GameObject>& g) const { return g && g->activeSelf(); }
    // Slot 1 is the centre of the carousel. The arrows reorder the array itself, so the slot stays
    // fixed while the figure in it changes.
    std::string centreName() const { return up->heroParrent[1]->name(); }

    // Seeds for open(); -1 means leave the loaded value alone.
    int talvekLevel = -1;
    int coins = -1;
    eng::GameObject* root = nullptr;
    Upgrade* up = nullptr;
};

// Level 8 is one step below the top, so a single purchase covers both the last sale and the
// maximum state. The gains lead exactly to the full values: attack 54 + 6 = 60 and hp 270 + 30 =
// 300, which makes the hp bar 270 / 300 = 0.9 full before the purchase.
TEST_F(HeroScreenTest, EquippedHeroClimbsToLevelNineThenShowsMax) {
    talvekLevel = 8;
    coins = 5000;
    open();
    ASSERT_EQ(centreName(), "talvek");
    EXPECT_EQ(side(), "升级");
    EXPECT_EQ(up->txtValueUpgrade->text(), "1500");
    EXPECT_TRUE(up->txtValueUpgrade->gameObject().activeSelf());
    EXPECT_FALSE(up->txtButtonUpgrade_center->gameObject().activeSelf());
    EXPECT_TRUE(shown(up->imgEquiped));
    EXPECT_EQ(up->txtGain_attack->text(), "+6");
    EXPECT_EQ(up->txtGain_defense->text(), "+2");
    EXPECT_EQ(up->txtGain_hp->text(), "+30");
    EXPECT_EQ(up->txtPoint_attack->text(), "54/60");
    EXPECT_NEAR(up->slider_hp->fillAmount(), 270.f / 300.f, 1e-5f);

    up->btn_Upgrade();
    // Payment and level reach the store within the press itself, 5000 - 1500 = 3500, while the
    // panel still shows the old level. Reading the store before any step() proves that nothing
    // waits for the refresh.
    EXPECT_EQ(storedRecord<GameData>()->coin, 3500);
    EXPECT_EQ(storedRecord<HeroData>()->heroPoints[0].level, 9);
    EXPECT_EQ(hero->HP, 300) << "the match's hero took the new level's stats";
    EXPECT_EQ(side(), "升级") << "the panel shows the new level one second later";
    step(1.1f);
    EXPECT_EQ(side(), "最大");
    EXPECT_EQ(centred(), "最大");
    EXPECT_TRUE(up->txtButtonUpgrade_center->gameObject().activeSelf());
    EXPECT_FALSE(up->txtValueUpgrade->gameObject().activeSelf());
    EXPECT_EQ(up->txtGain_attack->text(), "");
    EXPECT_EQ(up->txtGain_hp->text(), "");
    EXPECT_EQ(up->txtPoint_attack->text(), "60/60");
    // Together with the 1.1 s above this makes 2.1 s since the purchase, past the two-second
    // guard, so the next press is refused because of the level and not because of the guard.
    step(1.f);
    up->btn_Upgrade();
    step(1.2f);
    EXPECT_EQ(storedRecord<GameData>()->coin, 3500) << "level 9 is the top: nothing more is sold";
    EXPECT_EQ(storedRecord<HeroData>()->heroPoints[0].level, 9);
    // The hair of level 9 is the one shown.
    for (size_t i = 0; i < up->toc_talvek.size(); ++i)
        EXPECT_EQ(up->toc_talvek[i]->activeSelf(), i == 9) << i;
}

// Levels 0, 1 and 2 cost 150, 250 and 350 coins. The seed of 10000 covers them all, so a refused
// press here can only come from the guard.
TEST_F(HeroScreenTest, SecondUpgradeWithinTwoSecondsIsIgnoredAndTheGuardClearsWhenTheScreenCloses) {
    talvekLevel = 0;
    coins = 10000;
    open();
    up->btn_Upgrade();
    EXPECT_TRUE(up->updateting);
    step(0.5f);
    up->btn_Upgrade();  // ignored, although 250 coins are there
    EXPECT_EQ(storedRecord<HeroData>()->heroPoints[0].level, 1);
    EXPECT_EQ(storedRecord<GameData>()->coin, 10000 - 150);
    // 0.5 s + 1.7 s = 2.2 s since the first press. The ignored press in between must not restart
    // the two seconds, or the guard would still be set here.
    step(1.7f);
    EXPECT_FALSE(up->updateting);
    EXPECT_FALSE(shown(up->effectUpgrade));
    up->btn_Upgrade();
    EXPECT_EQ(storedRecord<HeroData>()->heroPoints[0].level, 2) << "after 2 s the next level can be bought";

    // Closed during the guard: the delayed clear dies with the hidden screen, the guard must not.
    step(0.5f);
    // The screen closes 0.5 s into the new guard, and the three seconds that follow pass while it
    // is hidden. A guard that survived this would block upgrades after reopening.
    up->onClose();
    step(3.f);
    root->setActive(true);
    frame();
    EXPECT_FALSE(up->updateting);
    step(1.1f);
    up->btn_Upgrade();
    EXPECT_EQ(storedRecord<HeroData>()->heroPoints[0].level, 3);
    // 10000 - 150 - 250 - 350 = 9250: three levels paid, and the ignored press cost nothing.
    EXPECT_EQ(storedRecord<GameData>()->coin, 10000 - 150 - 250 - 350);
}

TEST_F(HeroScreenTest, TooFewCoinsOffersTheShopAndPaysNothing) {
    talvekLevel = 3;
    coins = 100;
    open();
    up->btn_Upgrade();
    EXPECT_TRUE(shown(up->notifyUpgrade));
    EXPECT_EQ(up->txtNotifyUpgrade->text(), "金币不足. 是否进入商店?");
    EXPECT_TRUE(up->btnCancelNotifyUpgrade->gameObject().activeSelf());
    // A refused purchase must not start the guard, or the player who comes back with coins would
    // find the button dead for a while.
    EXPECT_FALSE(up->updateting);
    EXPECT_EQ(storedRecord<GameData>()->coin, 100);
    EXPECT_EQ(storedRecord<HeroData>()->heroPoints[0].level, 3);
    up->btnCancelNotifyUpgrade->click();
    EXPECT_FALSE(shown(up->notifyUpgrade));
}

// The failed video runs first because an unlock cannot be undone within the test: the second pass
// needs the hero still locked. Both passes share one screen, opened on the first pass only.
TEST_F(HeroScreenTest, LockedHeroIsUnlockedByAWatchedVideoButNotEquipped) {
    struct Case {
        const char* what;
        bool watched;
    };
    for (const Case c : {Case{"failed video", false}, Case{"watched video", true}}) {
        SCOPED_TRACE(c.what);
        if (!up) open();
        // On the second pass morrik is already in the centre, and a further press would turn him
        // away.
        if (centreName() != "morrik") {
            up->btn_onRight();  // old entry 0 (morrik) comes to the centre
            step(1.f);
        }
        ASSERT_EQ(centreName(), "morrik");
        EXPECT_EQ(side(), "解锁");
        EXPECT_EQ(up->txtValueUpgrade->text(), "1500");
        EXPECT_TRUE(shown(up->imgLock));
        EXPECT_TRUE(shown(up->ObjAd));
        EXPECT_FALSE(shown(up->imgEquiped));
        // The count is taken anew on each pass, so each case is measured against its own start: no
        // change for the failed video, one more for the watched one.
        const int videos = GameTool::GetTotalVideoCount();
        if (c.watched)
            U8SDKInterface::UseBackend(U8SDKInterface::Backend::NoAd);
        else
            useFailingVideos();
        up->btn_Upgrade();
        step(0.5f);
        const auto roster = storedRecord<HeroData>();
        // Entry 1 of the roster is morrik. Roster entries keep their place when the carousel
        // turns, unlike the slots of heroParrent.
        EXPECT_EQ(roster->heroPoints[1].isUnlock, c.watched);
        EXPECT_EQ(storedInt(GameTool::kTotalVideoCount), videos + (c.watched ? 1 : 0));
        EXPECT_EQ(storedRecord<GameData>()->heroEquiped, "talvek") << "unlocking does not equip";
        // The game's clock has to run at normal speed again whichever way the video ended.
        EXPECT_EQ(eng::Time::timeScale(), 1.f);
        if (c.watched) {
            EXPECT_EQ(side(), "装备");
            EXPECT_EQ(centred(), "装备");
            EXPECT_FALSE(shown(up->imgLock));
            EXPECT_FALSE(shown(up->ObjAd));
            EXPECT_EQ(up->txtNotifyUpgrade->text(), "恭喜! \n解锁英雄成功!!!");
            EXPECT_FALSE(up->btnCancelNotifyUpgrade->gameObject().activeSelf()) << "a single confirm button";
            // The same button now takes its third role: it unlocks a locked hero, equips an owned
            // one and upgrades the equipped one. The caption changes with the role.
            up->btn_Upgrade();
            EXPECT_EQ(storedRecord<GameData>()->heroEquiped, "morrik");
            EXPECT_EQ(side(), "升级");
            EXPECT_TRUE(shown(up->imgEquiped));
        }
    }
}

TEST_F(HeroScreenTest, ComingSoonFigureShowsTheLockAndItsButtonDoesNothing) {
    // Plenty of coins, so a shortage cannot be the reason why the button does nothing.
    coins = 99999;
    open();
    up->btn_onLeft();  // old entry 2 (the figure named after no hero) comes to the centre
    step(1.f);
    ASSERT_EQ(centreName(), "coming_soon");
    // The figure has no roster entry behind it; -1 marks that, and it must not be used as an index
    // into heroPoints.
    EXPECT_EQ(up->heroInfo, -1);
    EXPECT_EQ(side(), "敬请期待！");
    EXPECT_EQ(centred(), "敬请期待！");
    EXPECT_TRUE(shown(up->imgLock));
    EXPECT_FALSE(shown(up->ObjAd));
    EXPECT_FALSE(shown(up->imgEquiped));
    const auto before = stored("HeroData"), gameBefore = stored("GameData");
    up->btn_Upgrade();
    step(2.5f);
    EXPECT_EQ(stored("HeroData"), before);
    EXPECT_EQ(stored("GameData"), gameBefore);
    EXPECT_FALSE(up->updateting);
}

// The start order is morrik, talvek, coming_soon. A right press moves slot 0 to the centre and
// gives coming_soon, morrik, talvek; the third such press restores the start, and the left arrow
// does the same the other way round.
TEST_F(HeroScreenTest, ThreePressesOfOneArrowBringTheCarouselBackToItsOrder) {
    open();
    const std::array<std::string, 3> start{up->heroParrent[0]->name(), up->heroParrent[1]->name(),
                                           up->heroParrent[2]->name()};
    for (bool left : {true, false}) {
        SCOPED_TRACE(left ? "left" : "right");
        // The three presses come without a step between them, so each arrives while the previous
        // turn is still moving. If a press during a turn were dropped, the order afterwards would
        // be one turn off.
        for (int i = 0; i < 3; ++i) left ? up->btn_onLeft() : up->btn_onRight();
        step(1.1f);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(up->heroParrent[i]->name(), start[i]);
            // The order alone does not prove that the figures arrived, so position and scale are
            // compared too: 35 in the centre, 20 at the sides.
            const eng::Vec3 at = up->heroParrent[i]->transform().localPosition();
            EXPECT_NEAR(at.x, up->posHero[i].x, 1e-4f);
            EXPECT_NEAR(at.y, up->posHero[i].y, 1e-4f);
            EXPECT_NEAR(up->heroParrent[i]->transform().localScale().x, i == 1 ? 35.f : 20.f, 1e-4f);
        }
        EXPECT_EQ(side(), "升级") << "the equipped hero is centred again";
    }
}

TEST_F(HeroScreenTest, BadInputIsLoggedOnceAndGrantsNothingTwice) {
    // A stored level far outside the table: shown as the top level, never sold past it.
    talvekLevel = 42;
    coins = 5000;
    open();
    EXPECT_EQ(up->txtPoint_attack->text(), "60/60");
    // 5000 coins would pay for the dearest level at 1500, so the unchanged balance shows that the
    // level stopped the sale.
    up->btn_Upgrade();
    step(2.5f);
    EXPECT_EQ(storedRecord<GameData>()->coin, 5000);

    // Unlock pressed twice in one frame, the video answered after the screen closed.
    up->btn_onRight();
    step(1.f);
    ASSERT_EQ(centreName(), "morrik");
    // This back-end leaves the video unanswered until its close button is clicked, which opens a
    // gap for the second press and for closing the screen.
    useVideoPlaceholder();
    const int videos = GameTool::GetTotalVideoCount();
    // Capturing starts here so that the counts cover only the messages of the presses below.
    LogCapture log;
    up->btn_Upgrade();
    up->btn_Upgrade();
    EXPECT_EQ(log.count("a video is already asked for"), 1);
    // The order matters: the screen closes first and the answer arrives second. The reward is tied
    // to the hero that was asked for, not to the screen still being open.
    up->onClose();
    finishPlaceholderVideo();
    EXPECT_EQ(log.count("answered after the screen moved on"), 1);
    EXPECT_TRUE(storedRecord<HeroData>()->heroPoints[1].isUnlock)
        << "the watched video still unlocks its hero";
    // Two presses and one video: the total rises by one, not two.
    EXPECT_EQ(storedInt(GameTool::kTotalVideoCount), videos + 1);
    EXPECT_EQ(storedRecord<GameData>()->coin, 5000);
    EXPECT_EQ(eng::Time::timeScale(), 1.f);
}

}  // namespace

namespace {

// Morrik costs 1500 coins. With 1000 the unlock is refused; after 1000 more the balance is 2000,
// and 2000 - 1500 leaves 500.
TEST_F(HeroScreenTest, CoinUnlockPaysTheHerosPriceOrOffersTheShop) {
    coins = 1000;
    open();
    up->btn_onRight();
    step(1.f);
    ASSERT_EQ(centreName(), "morrik");
    // Called directly, because the main button of a locked hero takes the video path instead of
    // the coin path.
    up->onUnlockHero();
    EXPECT_EQ(up->txtNotifyUpgrade->text(), "金币不足. 是否进入商店?");
    EXPECT_FALSE(storedRecord<HeroData>()->heroPoints[1].isUnlock);
    EXPECT_EQ(storedRecord<GameData>()->coin, 1000);
    match->addCoin(1000);
    up->onUnlockHero();
    EXPECT_TRUE(storedRecord<HeroData>()->heroPoints[1].isUnlock);
    EXPECT_EQ(storedRecord<GameData>()->coin, 500);
    EXPECT_EQ(up->txtNotifyUpgrade->text(), "恭喜! \n解锁英雄成功!!!");
    up->onUnlockHero();  // owned already: nothing more is charged
    EXPECT_EQ(storedRecord<GameData>()->coin, 500);
}

}  // namespace

namespace {

// The screen as the HUD's entry opens it; short of coins, the notification leads to the coin shop.
TEST_F(HeroScreenTest, TheHudOpensTheScreenAndItsShopOfferOpensTheCoinTab) {
    UIController* ui = match->ui_Controller.get();
    ASSERT_NE(ui, nullptr);
    // The HUD is put into its state from before a match, with the start group showing, and only
    // then asked for the screen.
    match->autoStart = false;
    GameManager::is_gameStart = false;
    ui->startGroup->setActive(true);
    eng::GameObject* screen = ui->openScreen(UIController::kScreenUpgrade);
    ASSERT_NE(screen, nullptr);
    up = screen->getComponent<Upgrade>();
    ASSERT_NE(up, nullptr) << "the registered hero screen, not the placeholder";
    frame();
    EXPECT_TRUE(up->isOpen());
    EXPECT_EQ(GameManager::popupBase.get(), up);
    // Only the balance in memory changes here, with no save, and the press must already see it.
    match->coin = 0;
    up->btn_Upgrade();
    ASSERT_TRUE(shown(up->notifyUpgrade));
    up->btnOkNotifyUpgrade->click();
    frame();
    EXPECT_FALSE(screen->activeSelf()) << "the hero screen closed";
    ASSERT_NE(ui->shopController.get(), nullptr);
    EXPECT_TRUE(ui->shopGroup->activeSelf());
    // Tab 0 holds the bows and tab 1 the coins, so the offer has to land on 1.
    EXPECT_EQ(ui->shopController->currentTab(), 1);
}

}  // namespace

namespace {

// Whether an active part of carousel figure `slot` shows `picture`.
bool figureShows(const Upgrade& up, size_t slot, const eng::SpritePtr& picture) {
    std::vector<eng::SpriteRenderer*> parts;
    // The false leaves inactive parts out of the search. The loop then also asks for an enabled
    // renderer, so a picture that is set but hidden does not count.
    up.heroParrent[slot]->getComponentsInChildren<eng::SpriteRenderer>(parts, false);
    for (const eng::SpriteRenderer* r : parts)
        if (r->sprite() == picture && r->enabled() && r->gameObject().activeInHierarchy()) return true;
    return false;
}

// Two sources are compared: the bow record that the shop changes and the sprites on the carousel
// figures. An equipped id alone is not enough, as the bow must also be bought; id 5 is stored but
// not owned and therefore falls back to 0.
TEST_F(HeroScreenTest, TheCarouselFiguresHoldTheBowTheDuelsHeroHoldsAndFollowTheShop) {
    holder->archeryData.listArchery.at(3).bought = true;
    holder->gameData.ArcheryId = 5;  // stored, but never bought: the hero is dressed with bow 0
    open();
    const eng::SpritePtr bow0 = holder->getArcherySpr(0), bow3 = holder->getArcherySpr(3);
    // figureShows() compares sprite pointers, so the checks below mean something only if both
    // pictures exist and differ.
    ASSERT_TRUE(bow0 && bow3 && bow0 != bow3);
    ASSERT_EQ(centreName(), "talvek");
    EXPECT_TRUE(figureShows(*up, 1, bow0));
    EXPECT_TRUE(figureShows(*up, 0, bow0)) << "the side hero holds it too";
    EXPECT_FALSE(figureShows(*up, 2, bow0)) << "the coming-soon figure holds nothing";

    // Equipped in the shop while the hero screen is closed.
    root->setActive(false);
    eng::GameObject* shopRoot = content::buildShopScreen(canvas());
    auto* shop = shopRoot->getComponent<ShopController>();
    // Without a HUD controller, closing hides the shop itself.
    shop->uIController.reset();
    shopRoot->setActive(true);
    frame();
    shop->GetCellArchery(3)->btn_onEquip();
    shop->onClose();
    root->setActive(true);
    // The figures are dressed again when the screen is shown, so the new bow is visible after this
    // frame without rebuilding anything.
    frame();
    EXPECT_TRUE(figureShows(*up, 1, bow3));
    EXPECT_FALSE(figureShows(*up, 1, bow0));
    EXPECT_EQ(hero->archerySpr->sprite(), bow3) << "the same bow as the duel's hero";
}

// Presses go through the pointer, as a finger would, at the control's place on the screen.
TEST_F(HeroScreenTest, NothingBehindTheNotificationBoxCanBePressedWhileItShows) {
    talvekLevel = 3;
    coins = 100;
    open();
    // Aims at the control's own position and sends a press and a release there. Whatever lies on
    // top receives them, which a direct call to the button method would bypass.
    auto tap = [this](const char* path) {
        eng::Transform* t = root->transform().find(path);
        ASSERT_NE(t, nullptr) << path;
        const eng::Vec3 p = t->position();
        press({p.x, p.y});
        lift({p.x, p.y});
    };
    tap("box/btnUpgrade");
    ASSERT_TRUE(shown(up->notifyUpgrade)) << "too few coins: the box asks about the shop";
    step(0.5f);

    // Paths under "box" belong to the screen's panel, and those under "notifyUpgrade/box" to the
    // notification that covers it.
    tap("box/btnRight");
    tap("box/btnLeft");
    // Long enough for a turn to finish, so one that had started would show in the centre slot.
    step(1.2f);
    EXPECT_EQ(centreName(), "talvek") << "the arrows behind the box did not turn the carousel";
    tap("box/close");
    EXPECT_TRUE(up->isOpen()) << "the close button behind the box did not close the screen";
    tap("box/btnUpgrade");
    EXPECT_TRUE(shown(up->notifyUpgrade));
    EXPECT_EQ(storedRecord<HeroData>()->heroPoints[0].level, 3);

    tap("notifyUpgrade/box/btnCancel");
    EXPECT_FALSE(shown(up->notifyUpgrade)) << "the box's own buttons work";
    // The same tap that was swallowed above now works, which proves that the path and the position
    // were right all along.
    tap("box/btnRight");
    step(1.2f);
    EXPECT_EQ(centreName(), "morrik") << "with the box gone the arrows work again";
    tap("box/close");
    EXPECT_FALSE(up->isOpen());
}

// The price of level 0 is 150: 1000 - 150 = 850 on the counter and in the store, while the flying
// coins only illustrate a payment that is already complete.
TEST_F(HeroScreenTest, AnUpgradeShowsItsPriceLeavingTheCounter) {
    talvekLevel = 0;
    coins = 1000;
    open();
    UIController* ui = match->ui_Controller.get();
    ASSERT_NE(ui, nullptr);
    CoinFlyUp* fly = up->coinFly.get();
    ASSERT_NE(fly, nullptr);
    up->btn_Upgrade();
    EXPECT_EQ(ui->txtCoin->text(), "850") << "the counter drops at once";
    EXPECT_EQ(storedRecord<GameData>()->coin, 850);
    EXPECT_EQ(fly->flights(), 1);
    ASSERT_TRUE(fly->spendText && fly->spendText->gameObject().activeSelf());
    EXPECT_EQ(fly->spendText->text(), "-150");
    frame();
    EXPECT_TRUE(fly->coins[0]->gameObject().activeSelf()) << "coins are on their way to the price";
    step(1.5f);
    EXPECT_FALSE(fly->spendText->gameObject().activeSelf());
    for (const auto& c : fly->coins) EXPECT_FALSE(c->gameObject().activeSelf());
    EXPECT_EQ(ui->txtCoin->transform().localScale().x, 1.f) << "the counter's swell settles";

    // Closed mid-flight: the next opening shows no coin frozen in the air.
    step(1.f);  // the upgrade guard
    // 1.5 s + 1 s have passed since the first press, so the guard is clear, and the 850 coins left
    // cover the 250 of the next level.
    up->btn_Upgrade();
    frame();
    // Confirms that a coin really is in the air before the screen closes; otherwise the checks
    // after reopening would pass without testing anything.
    ASSERT_TRUE(fly->coins[0]->gameObject().activeSelf());
    up->onClose();
    frame();
    root->setActive(true);
    frame();
    EXPECT_FALSE(fly->spendText->gameObject().activeSelf());
    for (const auto& c : fly->coins) EXPECT_FALSE(c->gameObject().activeSelf());
}

// A switch made while the screen shows (from the settings over it) re-labels what the screen set
// from code, without reopening it.
TEST_F(HeroScreenTest, ALanguageSwitchReLabelsTheCaptionsTheScreenSet) {
    talvekLevel = 3;
    coins = 100;
    open();
    up->btn_Upgrade();  // the not-enough-coins box
    ASSERT_EQ(side(), "升级");
    const std::string zhName = up->txtHeroName->text();
    Localization::ChangeLanguage("en");
    frame();
    // Equality with the table could also hold if the language had not changed, so the next check
    // requires the caption to differ from the Chinese one.
    EXPECT_EQ(side(), Localization::GetString("hero_btn_upgrade"));
    EXPECT_NE(side(), "升级");
    EXPECT_EQ(up->txtHeroName->text(), Localization::GetString("hero_name_talvek"));
    EXPECT_NE(up->txtHeroName->text(), zhName);
    // The box text goes through LineBreaks() before it is shown, so the expected text has to as
    // well.
    EXPECT_EQ(up->txtNotifyUpgrade->text(),
              Localization::LineBreaks(Localization::GetString("hero_not_enough_coins")));
    // The main button still acts on its re-labelled caption.
    up->btnCancelNotifyUpgrade->click();
    match->coin = 1000;
    up->btn_Upgrade();
    // Going from level 3 to 4 shows that the button still knows its role under an English caption.
    EXPECT_EQ(storedRecord<HeroData>()->heroPoints[0].level, 4);
    // Captions set after the switch stay in the new language, and the way back works too.
    step(1.2f);
    up->btn_onRight();
    step(1.2f);
    EXPECT_EQ(side(), Localization::GetString("hero_btn_unlock"));
    // The fixture restores the default language in TearDown as well, so a test that stops early
    // does not pass English on to the next.
    Localization::ChangeLanguage("zh-cn");
    frame();
    EXPECT_EQ(side(), "解锁");
    EXPECT_EQ(centred(), "解锁");
}

}  // namespace
