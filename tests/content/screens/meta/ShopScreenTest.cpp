// The bow shop built on the real scene: the first opening, the cells' states, buying, videos,
// equipping and upgrades, each result read back from the store file.
#include <vector>

#include "content/screens/meta/ShopScreen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/framework/Localization.h"
#include "game/screens/CellShop.h"
#include "game/screens/CoinFlyUp.h"
#include "game/screens/MyCoinItem.h"
#include "game/screens/ShopController.h"
#include "game/screens/UIController.h"
#include "game/services/ToastMgr.h"
#include "tests/content/screens/meta/MetaShopFixture.h"

namespace {

using State = CellShop::State;

// Runs the bow shop on the real scene by pressing its cells and calling its controller, then reads
// the outcome from the store file, the cells, the hero's bow and the HUD's coin counter. Roster
// changes are made in memory before open(), which saves them and only then builds the shop, so the
// shop starts from stored data. A bow's id is both its place in the roster and the key to its
// cell. Videos complete at once unless a test chooses another back-end. The HUD test builds its
// shop through the HUD and leaves open() and its pointers unused.
class ShopScreenTest : public MetaShopFixture {
  protected:
    // A negative amount keeps the scene's balance. The bows are written separately from the match
    // data, and save() then brings both to the file that the helpers read.
    void open(int coins = -1) {
        if (coins >= 0) match->coin = coins;
        match->saveData();
        holder->archeryData.writePre();
        eng::PlayerPrefs::save();
        root = content::buildShopScreen(canvas());
        ASSERT_NE(root, nullptr);
        shop = root->getComponent<ShopController>();
        shop->uIController.reset();  // closing hides the shop itself, not a HUD group it is not under
        root->setActive(true);
        frame();
        // One cell for each bow is the precondition of cell(), which looks a cell up by bow id.
        ASSERT_EQ(shop->listArcheryShop.size(), holder->archeryData.listArchery.size());
    }
    // The result is dereferenced unchecked, so pass only ids that the roster holds. Tests of bad
    // ids call the controller directly.
    CellShop& cell(int id) { return *shop->GetCellArchery(id); }
    // Reads the whole record from the file on each call and returns a copy, so a bow kept from
    // before an action does not change with it.
    ArcheryD storedBow(int id) {
        return storedRecord<ArcheryData>()->listArchery.at(static_cast<size_t>(id));
    }
    // Gives an empty string when no toast is showing, so comparing with "" checks that none is
    // there.
    std::string toast() {
        ToastMgr* t = ToastMgr::Find();
        return t && t->isShowing() ? std::string(t->shownText()) : std::string();
    }

    eng::GameObject* root = nullptr;
    ShopController* shop = nullptr;
};

// The equipped bow must be an owned one. Id 7 is equipped but not bought, so opening the shop
// replaces it with bow 0 and stores that at once, before anything is pressed.
TEST_F(ShopScreenTest, FirstOpeningEquipsBowZeroWhenTheEquippedBowIsNotOwned) {
    holder->gameData.ArcheryId = 7;  // a fresh roster's equipped bow that nobody bought
    open();
    EXPECT_EQ(storedRecord<GameData>()->ArcheryId, 0);
    EXPECT_EQ(cell(0).state(), State::Equipped);
    EXPECT_EQ(shop->cellArcheryEquiped.get(), &cell(0));
    EXPECT_EQ(cell(7).state(), State::NotOwned);
    // A cell that is not owned offers both ways to get the bow, coins or video, and hides the
    // three buttons that belong to owned bows.
    EXPECT_TRUE(cell(7).btnBuy->activeSelf() && cell(7).btnWatchVideo->activeSelf());
    EXPECT_FALSE(cell(7).btnEquip->activeSelf() || cell(7).btnEquiped->activeSelf() ||
                 cell(7).btnInfo->activeSelf());
    EXPECT_EQ(shop->currentTab(), 0);
    EXPECT_TRUE(shop->groups[0]->activeSelf());
    EXPECT_FALSE(shop->groups[1]->activeSelf());
    EXPECT_EQ(shop->imgButtons[0]->sprite(), shop->spr_select);
}

TEST_F(ShopScreenTest, AStoredBowIdOutsideTheRosterIsPutBackToBowZero) {
    holder->gameData.ArcheryId = 999;
    // The message is logged while the shop opens, so the capture has to exist before open().
    LogCapture log;
    open();
    EXPECT_EQ(storedRecord<GameData>()->ArcheryId, 0);
    EXPECT_EQ(cell(0).state(), State::Equipped);
    EXPECT_GE(log.count("is not owned; bow 0 is equipped instead"), 1);
}

TEST_F(ShopScreenTest, AVideoBowShowsItsCountAndIsOwnedAfterOneVideo) {
    open();
    const int id = 12;
    // Fixes the number behind the "0/3" caption: the test would lose its point if one video were
    // the full count for this bow.
    ASSERT_EQ(holder->archeryData.GetArcheryD(id).numWatchVideoToGetFree, 3);
    EXPECT_EQ(cell(id).txtBtnWatchVideo->text(), "0/3 视频");
    const auto before = storedRecord<GameData>();
    const int videos = GameTool::GetTotalVideoCount();
    // The no-ad back-end finishes the video within this call, so the store can be read without a
    // step().
    cell(id).btn_onWatchVideo();
    const ArcheryD bow = storedBow(id);
    // One of three videos is enough to own the bow. The caption still counts against three and
    // reads 1/3.
    EXPECT_TRUE(bow.bought);
    EXPECT_EQ(bow.numWatchVideo, 1);
    EXPECT_EQ(cell(id).state(), State::Owned);
    EXPECT_EQ(cell(id).txtBtnWatchVideo->text(), "1/3 视频");
    const auto after = storedRecord<GameData>();
    EXPECT_EQ(after->unlockArchery, before->unlockArchery + 1);
    // Three counters rise by one: the bow's own, the one in the game data and the total kept under
    // its own key.
    EXPECT_EQ(after->numWatchVideo, before->numWatchVideo + 1);
    EXPECT_EQ(after->coin, before->coin);
    EXPECT_EQ(storedInt(GameTool::kTotalVideoCount), videos + 1);

    // A failed video on another bow changes nothing.
    useFailingVideos();
    cell(13).btn_onWatchVideo();
    step(0.5f);
    EXPECT_FALSE(storedBow(13).bought);
    EXPECT_EQ(storedBow(13).numWatchVideo, 0);
    // Still the single video from above; the failed one adds nothing to the total.
    EXPECT_EQ(storedInt(GameTool::kTotalVideoCount), videos + 1);
    EXPECT_EQ(eng::Time::timeScale(), 1.f);
}

// The prices add up to 200 + 400 + 650 + 1000 + 1500 = 3750, which leaves 1250 of the 5000. Each
// pass checks the price on the panel before the press and the store after it, so a wrong step
// shows up at its own level and not only in the sum.
TEST_F(ShopScreenTest, FiveUpgradesFromLevelZeroCost3750ThenTheTopLevelSellsNothing) {
    open(5000);
    const int prices[] = {200, 400, 650, 1000, 1500};
    int spent = 0;
    for (int level = 0; level < 5; ++level) {
        EXPECT_EQ(shop->txt_upgrade->text(), "升级下一个等级 :");
        EXPECT_EQ(shop->txt_coinUpgrade->text(), std::to_string(prices[level]));
        shop->btn_upgradeArchery(0);
        spent += prices[level];
        EXPECT_EQ(storedBow(0).level, level + 1);
        EXPECT_EQ(storedRecord<GameData>()->coin, 5000 - spent);
    }
    EXPECT_EQ(spent, 3750);
    EXPECT_EQ(shop->txt_upgrade->text(), "升级最高等级");
    EXPECT_FALSE(shop->txt_coinUpgrade->gameObject().activeSelf());
    // At level 5 the price is hidden, but the method can still be called; the call must change
    // neither level nor balance.
    shop->btn_upgradeArchery(0);
    EXPECT_EQ(storedBow(0).level, 5);
    EXPECT_EQ(storedRecord<GameData>()->coin, 1250);
}

// Two levels add 4, 2 and 6 to the base values 10, 4 and 20, giving 14, 6 and 26. The bars divide
// by fixed full values of 40, 30 and 50: 14 / 40 = 0.35, 6 / 30 = 0.2 and 26 / 50 = 0.52.
TEST_F(ShopScreenTest, BonusTextsAndBarsFollowTheBowsLevel) {
    // A reference into the live roster, so these edits are what open() writes to the store.
    ArcheryD& bow = holder->archeryData.GetArcheryD(4);
    bow.level = 2;
    bow.dame = 10;
    bow.defense = 4;
    bow.hp = 20;
    // Needed for the price check: the upgrade line is shown only for a bow that is owned.
    bow.bought = true;
    open();
    shop->onShowInfoArchery(4);
    EXPECT_EQ(shop->txt_attackpoint->text(), "+14");
    EXPECT_EQ(shop->txt_defensepoint->text(), "+6");
    EXPECT_EQ(shop->txt_hppoint->text(), "+26");
    EXPECT_NEAR(shop->fill_attack->fillAmount(), 0.35f, 1e-6f);
    EXPECT_NEAR(shop->fill_defense->fillAmount(), 0.2f, 1e-6f);
    EXPECT_NEAR(shop->fill_hp->fillAmount(), 0.52f, 1e-6f);
    EXPECT_EQ(shop->txt_coinUpgrade->text(), "650");
    // An unowned bow shows its bonuses without the upgrade line.
    shop->onShowInfoArchery(9);
    EXPECT_FALSE(shop->txt_upgrade->gameObject().activeSelf());
    EXPECT_FALSE(shop->txt_coinUpgrade->gameObject().activeSelf());
}

// Bow 1 costs 200, so 1000 becomes 800. Buying and equipping are separate steps with separate
// records: the first marks the bow as bought, the second changes ArcheryId.
TEST_F(ShopScreenTest, BuyingThenEquippingSwitchesTheCellsAndStoresTheBowAtOnce) {
    open(1000);
    cell(1).btn_onBuy();
    EXPECT_TRUE(storedBow(1).bought);
    EXPECT_EQ(storedRecord<GameData>()->coin, 800);
    EXPECT_EQ(storedRecord<GameData>()->ArcheryId, 0) << "buying does not equip";
    EXPECT_EQ(cell(1).state(), State::Owned);
    cell(1).btn_onEquip();
    EXPECT_EQ(storedRecord<GameData>()->ArcheryId, 1);
    // Equipping has to update two cells, since the bow that was equipped falls back to owned.
    EXPECT_EQ(cell(0).state(), State::Owned);
    EXPECT_EQ(cell(1).state(), State::Equipped);
    EXPECT_EQ(hero->archerySpr->sprite(), holder->getArcherySpr(1));
    // A preview shows another bow on the hero; closing the shop puts the equipped one back.
    shop->onReview(0);
    EXPECT_EQ(hero->archerySpr->sprite(), holder->getArcherySpr(0));
    // A preview changes the sprite on the hero and nothing in the store, which is why closing can
    // restore the bow from the equipped id.
    EXPECT_EQ(storedRecord<GameData>()->ArcheryId, 1);
    shop->onClose();
    EXPECT_EQ(hero->archerySpr->sprite(), holder->getArcherySpr(1));
}

// Buying and upgrading share the jump to the coin tab, but only buying shows a toast.
TEST_F(ShopScreenTest, TooFewCoinsTurnsToTheCoinTab) {
    open(100);
    cell(5).btn_onBuy();
    frame();  // the toast is shown on the next frame
    EXPECT_EQ(toast(), "金币不足!");
    EXPECT_EQ(shop->currentTab(), 1);
    EXPECT_TRUE(shop->groups[1]->activeSelf());
    EXPECT_FALSE(storedBow(5).bought);
    // Back to the bow tab first; otherwise the check after the upgrade would pass on the tab left
    // over from the purchase.
    shop->btn_tab(0);
    step(3.f);  // the toast goes
    shop->btn_upgradeArchery(0);
    EXPECT_EQ(shop->currentTab(), 1) << "an upgrade short of coins turns to the coin tab";
    EXPECT_EQ(toast(), "") << "without a toast";
    EXPECT_EQ(storedBow(0).level, 0);
    EXPECT_EQ(storedRecord<GameData>()->coin, 100);
}

TEST_F(ShopScreenTest, BadInputIsLoggedOnceAndGrantsNothingTwice) {
    open(1000);
    const auto bows = stored("ArcheryData"), game = stored("GameData");
    {
        // Five calls, one for each public entry that takes a bow id, and one message from each.
        // The ids lie on both sides of the roster, below zero and past its end, and 24 is already
        // too high.
        LogCapture log;
        shop->onBuy(99, 10, [] {});
        shop->onEquip(-1, [] {});
        shop->btn_upgradeArchery(24);
        shop->onShowInfoArchery(1000);
        shop->onReview(-5);
        EXPECT_EQ(log.count("which the bow roster does not hold"), 5);
    }
    EXPECT_EQ(stored("ArcheryData"), bows);
    EXPECT_EQ(stored("GameData"), game);

    // Buy pressed twice in one frame: paid once.
    {
        LogCapture log;
        // The first press pays 200 and marks the bow as owned at once, so the second finds it
        // owned even within the same frame.
        cell(1).btn_onBuy();
        cell(1).btn_onBuy();
        EXPECT_EQ(log.count("owned already"), 1);
    }
    EXPECT_EQ(storedRecord<GameData>()->coin, 800);
    EXPECT_EQ(storedRecord<GameData>()->unlockArchery, 1);

    // A video pressed twice and answered after the shop closed: granted once, logged.
    useVideoPlaceholder();
    const int videos = GameTool::GetTotalVideoCount();
    // Starts a fresh count for the video messages, after the captures of the blocks above have
    // ended.
    LogCapture log;
    cell(2).btn_onWatchVideo();
    cell(2).btn_onWatchVideo();
    EXPECT_EQ(log.count("a video is already asked for"), 1);
    // The shop closes while the video is still open. The reward must still arrive, and only once:
    // the video was watched, whether or not the shop is there to show it.
    shop->onClose();
    finishPlaceholderVideo();
    EXPECT_EQ(log.count("answered after the shop closed"), 1);
    EXPECT_EQ(storedBow(2).numWatchVideo, 1);
    EXPECT_TRUE(storedBow(2).bought);
    EXPECT_EQ(storedInt(GameTool::kTotalVideoCount), videos + 1);
    // The balance is still the 800 left after buying bow 1, so the video bow cost no coins.
    EXPECT_EQ(storedRecord<GameData>()->coin, 800);
    EXPECT_EQ(eng::Time::timeScale(), 1.f);
}

}  // namespace

namespace {

// The shop as the HUD builds it inside its shop group.
TEST_F(ShopScreenTest, TheHudsCoinShortcutOpensTheShopOnItsCoinTabAndItsCloseGoesBackThroughTheHud) {
    UIController* ui = match->ui_Controller.get();
    ASSERT_NE(ui, nullptr);
    match->autoStart = false;
    GameManager::is_gameStart = false;
    ui->startGroup->setActive(true);
    ui->btn_openShopCoin();
    frame();
    ShopController* built = ui->shopController.get();
    ASSERT_NE(built, nullptr) << "the HUD built the registered shop";
    // Here the shop keeps its link to the HUD, unlike a shop from open(), so closing it hides the
    // HUD's shop group.
    EXPECT_EQ(built->uIController.get(), ui);
    EXPECT_EQ(built->currentTab(), 1) << "the shortcut's coin tab survives the shop's first start";
    EXPECT_TRUE(built->isOpen());
    EXPECT_EQ(GameManager::popupBase.get(), built);
    // Leaves bow 3 on the hero as a preview, so the close has something to undo.
    built->onReview(3);
    built->onClose();
    EXPECT_FALSE(ui->shopGroup->activeSelf());
    EXPECT_FALSE(built->isOpen());
    EXPECT_EQ(hero->archerySpr->sprite(), holder->getArcherySpr(0)) << "the preview is gone";
}

}  // namespace

namespace {

// The video bundles of the coin tab, pressed through their buttons with the no-ad back-end (every
// video completes at once).
TEST_F(ShopScreenTest, AVideoBundlePaidOnTheCoinTabFliesToTheCounterAndIsStored) {
    open(100);
    shop->btn_tab(1);
    frame();
    std::vector<MyCoinItem*> bundles;
    // Only active items are collected, so the coin tab has to be open first.
    root->getComponentsInChildren<MyCoinItem>(bundles, false);
    MyCoinItem* bundle = nullptr;
    for (MyCoinItem* b : bundles)
        if (b->Id == 2) bundle = b;
    ASSERT_NE(bundle, nullptr);
    CoinFlyUp* fly = shop->coinFly.get();
    ASSERT_NE(fly, nullptr);
    UIController* ui = match->ui_Controller.get();
    ASSERT_NE(ui, nullptr);

    // Each click finishes its video at once, so the loop reaches the bundle's full count without
    // waiting. The claim button is expected after the last of them.
    for (int i = 0; i < bundle->Max; ++i) bundle->BtnAd->click();
    EXPECT_EQ(fly->flights(), 0) << "videos alone pay nothing";
    ASSERT_TRUE(bundle->BtnClaim->gameObject().activeSelf());
    bundle->BtnClaim->click();
    // Bundle 2 pays 2550: 100 + 2550 = 2650 in memory, on the counter and in the store, before any
    // coin has landed.
    EXPECT_EQ(match->coin, 100 + 2550);
    EXPECT_EQ(ui->txtCoin->text(), "2650");
    EXPECT_EQ(storedRecord<GameData>()->coin, 2650) << "the store file holds the bundle";
    EXPECT_EQ(fly->flights(), 1);
    EXPECT_FALSE(fly->spendText->gameObject().activeSelf()) << "a grant shows no price";

    // The coins leave the bundle and land on the counter.
    const eng::Vec3 counter = ui->txtCoin->transform().position();
    eng::Transform& first = *fly->coins[0];
    ASSERT_TRUE(first.gameObject().activeSelf());
    EXPECT_LT(eng::Vec3::distance(first.position(), bundle->transform().position()), 1e-3f);
    // The flight runs from the bundle to the counter, so progress is measured as a shrinking
    // distance: after 0.4 s at least a fifth of the way must be done.
    const float startDistance = eng::Vec3::distance(first.position(), counter);
    EXPECT_GT(startDistance, 1.f) << "world units: the bundle is far from the counter";
    step(0.4f);
    EXPECT_LT(eng::Vec3::distance(first.position(), counter), startDistance * 0.8f);
    step(1.f);
    for (const auto& c : fly->coins) EXPECT_FALSE(c->gameObject().activeSelf());
    // A second claim before new videos pays nothing and flies nothing.
    bundle->BtnClaim->click();
    EXPECT_EQ(storedRecord<GameData>()->coin, 2650);
    // The number of flights is compared along with the balance, so a claim that pays nothing may
    // not animate either.
    EXPECT_EQ(fly->flights(), 1);
}

// Each payment starts one flight, and the label shows the amount just paid, not a running total:
// first the price of bow 1, then 200 for level 0 of bow 0.
TEST_F(ShopScreenTest, PricesPaidLeaveTheCounterAndRefusedOnesDoNot) {
    open(1000);
    CoinFlyUp* fly = shop->coinFly.get();
    UIController* ui = match->ui_Controller.get();
    ASSERT_TRUE(fly && ui);
    // Read from the cell, so the sums below follow the price that the shop itself uses.
    const int price = cell(1).prince;
    ASSERT_LT(price, 1000);
    cell(1).btn_onBuy();
    EXPECT_EQ(ui->txtCoin->text(), std::to_string(1000 - price));
    EXPECT_EQ(fly->flights(), 1);
    EXPECT_EQ(fly->spendText->text(), "-" + std::to_string(price));
    EXPECT_TRUE(fly->spendText->gameObject().activeSelf());
    step(1.5f);
    EXPECT_FALSE(fly->spendText->gameObject().activeSelf());

    shop->btn_upgradeArchery(0);
    EXPECT_EQ(fly->flights(), 2);
    EXPECT_EQ(fly->spendText->text(), "-200");
    EXPECT_EQ(storedRecord<GameData>()->coin, 1000 - price - 200);

    // Too few coins: nothing is paid, so nothing leaves the counter.
    match->coin = 10;
    cell(2).btn_onBuy();
    shop->btn_upgradeArchery(0);
    // Still two, although a purchase and an upgrade were both tried with 10 coins.
    EXPECT_EQ(fly->flights(), 2);
}

// The watch caption is made of a count and a translated suffix. A language switch has to replace
// the suffix and keep the count, so 0/3 stays 0/3 until a video is watched.
TEST_F(ShopScreenTest, ALanguageSwitchReLabelsTheCaptionsTheShopSet) {
    open();
    shop->onShowInfoArchery(0);
    ASSERT_EQ(shop->txt_upgrade->text(), "升级下一个等级 :");
    ASSERT_EQ(cell(12).txtBtnWatchVideo->text(), "0/3 视频");
    Localization::ChangeLanguage("en");
    frame();
    EXPECT_EQ(shop->txt_upgrade->text(), Localization::GetString("shop_upgrade_next"));
    EXPECT_NE(shop->txt_upgrade->text(), "升级下一个等级 :");
    EXPECT_EQ(cell(12).txtBtnWatchVideo->text(), "0/3" + Localization::GetString("shop_video_suffix"));
    // A cell shown after the switch keeps its count with the new language's suffix.
    cell(12).btn_onWatchVideo();
    EXPECT_EQ(cell(12).txtBtnWatchVideo->text(), "1/3" + Localization::GetString("shop_video_suffix"));
    Localization::ChangeLanguage("zh-cn");
    frame();
    // The count of 1 was reached in English and must survive the switch back.
    EXPECT_EQ(cell(12).txtBtnWatchVideo->text(), "1/3 视频");
    EXPECT_EQ(shop->txt_upgrade->text(), "升级下一个等级 :");
}

}  // namespace
