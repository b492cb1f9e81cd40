/*
 * Builds the bow shop as a hidden tree of UI objects and stores the parts that change in the
 * fields of a ShopController, which drives them afterwards. Clicks travel back through a Ref to
 * the controller, cell or purchaser, and a handler does nothing when that Ref yields null. The two
 * tabs rely on position: the index given to btn_tab follows the order in which tab images and
 * groups are added. registerShopScreen hands the builder to the HUD, which is linked back to the
 * controller if one is found during the build.
 */
#include "content/screens/meta/ShopScreen.h"

#include <string>
#include <string_view>

#include "content/screens/meta/RewardScreens.h"
#include "content/screens/meta/ShopArt.h"
#include "content/screens/meta/ShopUi.h"
#include "content/services/ui/ServicesUiArt.h"
#include "content/services/ui/UiBuild.h"
#include "content/sound/Sounds.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FindObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/data/DataHolder.h"
#include "game/framework/Localization.h"
#include "game/framework/LocalizedText.h"
#include "game/match/GameManager.h"
#include "game/screens/CellShop.h"
#include "game/screens/CoinFlyUp.h"
#include "game/screens/MyCoinItem.h"
#include "game/screens/ShopController.h"
#include "game/screens/UIController.h"
#include "game/services/Purchaser.h"

namespace content {

using namespace eng;

namespace {

using namespace shopui;

const Color kWhite = Color::hex(0xFFFFFF);
const Color kNavy = Color::hex(0x1B1F3B);

// The Purchaser is added to the shop's root and not to this tab. The fly pointer is passed on to
// the video bundles; the paid packs do not use it.
void buildCoinTab(Transform& tab, GameObject& root, CoinFlyUp* fly) {
    auto* purchaser = root.addComponent<Purchaser>();
    Ref<Purchaser> p = purchaser;
    // One row ties a caption to a purchase. The price is only the text on the button; the member
    // pointer decides which product is bought, so the two must be kept in step.
    struct Pack {
        const char* price;
        void (Purchaser::*buy)();
        int coins;  // how many coin icons the pack's picture stacks
    };
    const Pack packs[] = {
        {"¥0.99", &Purchaser::BuykProduct_099, 1},   {"¥2.99", &Purchaser::BuykProduct_299, 2},
        {"¥4.99", &Purchaser::BuykProduct_499, 3},   {"¥9.99", &Purchaser::BuykProduct_999, 4},
        {"¥19.99", &Purchaser::BuykProduct_1999, 5}, {"¥49.99", &Purchaser::BuykProduct_4999, 6}};
    // The grid hangs from the top of the tab, 40 narrower than it. Three cells and two gaps need 3
    // * 280 + 2 * 30 = 900 in width, and two rows need 2 * 250 + 30 = 530 of the 540 height.
    RectTransform* grid = ui::element("packs", tab, {0, 1}, {1, 1}, {0, -10}, {-40, 540});
    grid->setPivot({0.5f, 1});
    auto* layout = grid->gameObject().addComponent<GridLayoutGroup>();
    layout->setCellSize({280, 250});
    layout->setSpacing({30, 30});
    layout->setColumnCount(3);
    layout->setChildAlignment(LayoutGroup::Align::Center);
    for (const Pack& pack : packs) {
        RectTransform* cell = ui::centred("pack", grid->transform(), {0, 0}, {280, 250});
        image(*cell, "cell");
        for (int i = 0; i < pack.coins; ++i) {
            // Spreads the coins evenly around the cell's middle, 26 apart: three coins stand at
            // -26, 0 and 26. Odd ones are raised by 10 so that the overlapping coins can be told
            // apart.
            const float x = (static_cast<float>(i) - static_cast<float>(pack.coins - 1) / 2.f) * 26.f;
            image(*ui::centred("coin", cell->transform(), {x, 80.f + 10.f * static_cast<float>(i % 2)},
                               {90, 90}),
                  "coin");
        }
        // Copied out of the row because the click handler outlives both the loop and the local
        // table; a captured reference to pack would dangle.
        auto buy = pack.buy;
        Button* b = button("buy", cell->transform(), "btn_green_small", {0, -70}, {240, 90}, [p, buy] {
            if (Purchaser* pu = p.get()) (pu->*buy)();
        });
        ui::label(b->gameObject(), pack.price, 44, kWhite);
    }
    // The video coin bundles: more videos, bigger bundles.
    RectTransform* bundles = ui::element("videoBundles", tab, {0.5f, 0}, {0.5f, 0}, {0, 230}, {960, 420});
    // Bundle ids start at 1, hence the id - 1 for this table and for the position. The items stand
    // at x -320, 0 and 320.
    const int maxVideos[] = {2, 3, 5};
    for (int id = 1; id <= 3; ++id)
        buildCoinItem(bundles->transform(), {-320.f + 320.f * static_cast<float>(id - 1), 0}, id,
                      maxVideos[id - 1])
            ->coinFlyUp = fly;
}

}  // namespace

// The cell starts with an empty picture, price and video caption, and nothing in it is hidden.
// Some buttons overlap: btnBuy covers y -125 to -35 and btnInfo -75 to -5. Code that fills the
// cell therefore has to choose which ones to show.
CellShop* buildShopCell(Transform& parent) {
    RectTransform* rt = ui::centred("CellShop", parent, {0, 0}, {300, 440});
    image(*rt, "cell");
    auto* cell = rt->gameObject().addComponent<CellShop>();
    Ref<CellShop> self = cell;
    // Turns a CellShop method into a click handler. The Ref is copied into the handler, so it does
    // not depend on this function's locals.
    auto call = [self](void (CellShop::*op)()) {
        return [self, op] {
            if (CellShop* c = self.get()) (c->*op)();
        };
    };
    Transform& t = rt->transform();
    // The picture previews the bow on the hero.
    Button* pic = button("avatar", t, "cell", {0, 100}, {220, 200}, call(&CellShop::btnOnReview));
    // Fully transparent, but still the button's raycast target, so the whole 220 by 200 area takes
    // the tap while only the bow is seen.
    pic->gameObject().getComponent<Image>()->setColor({1, 1, 1, 0});
    RectTransform* avatar = ui::centred("img", pic->transform(), {0, 0}, {200, 190});
    cell->avatar = avatar->gameObject().addComponent<Image>();
    // The bow lies on top of the button, so it must not catch the tap meant for the image below.
    cell->avatar->setRaycastTarget(false);

    Button* buy = button("btnBuy", t, "btn_yellow_small", {0, -80}, {240, 90}, call(&CellShop::btn_onBuy));
    image(*ui::centred("coin", buy->transform(), {-75, 5}, {56, 56}), "coin");
    cell->txtPrince = label("txtPrince", buy->transform(), {25, 5}, {150, 70}, "", 40, kNavy);
    cell->btnBuy = &buy->gameObject();
    Button* video = button("btnWatchVideo", t, "btn_orange_small", {0, -175}, {240, 90},
                           call(&CellShop::btn_onWatchVideo));
    cell->txtBtnWatchVideo = label("txt", video->transform(), {25, 5}, {180, 70}, "", 34, kWhite);
    cell->txtBtnWatchVideo->setShrinkToFit(true);  // the suffix is longer in English
    cell->btnWatchVideo = &video->gameObject();
    Button* equip =
        button("btnEquip", t, "btn_green_small", {0, -130}, {240, 90}, call(&CellShop::btn_onEquip));
    keyed(ui::label(equip->gameObject(), text("shop_btn_equip", "装备"), 44, kWhite), "shop_btn_equip");
    cell->btnEquip = &equip->gameObject();
    // Takes the same place and size as btnEquip, so the two are alternatives. It is a plain
    // picture without a Button and shows a state; it cannot be tapped.
    RectTransform* equipped = ui::centred("btnEquiped", t, {0, -130}, {240, 90});
    image(*equipped, "btn_grey");
    image(*ui::centred("tick", equipped->transform(), {-85, 5}, {60, 60}), "equipped");
    keyed(label("txt", equipped->transform(), {25, 5}, {170, 70}, text("shop_btn_equipped", "已装备"), 34,
                kWhite),
          "shop_btn_equipped");
    cell->btnEquiped = &equipped->gameObject();
    Button* info =
        button("btnInfo", t, "btn_blue_small", {0, -40}, {200, 70}, call(&CellShop::btn_onGetInfo));
    keyed(ui::label(info->gameObject(), text("shop_btn_info", "详情"), 36, kWhite), "shop_btn_info");
    cell->btnInfo = &info->gameObject();
    return cell;
}

GameObject* buildShopScreen(Transform& parent) {
    // Both sets of art must be registered before the widgets below load sprites by name; the
    // second one holds the close cross.
    registerShopUiArt();
    registerServicesUiArt();
    RectTransform* rootRt = ui::fill("ShopController", parent);
    GameObject& root = rootRt->gameObject();
    // Hidden before anything is attached, and nothing in this function shows it again. That is up
    // to whoever opens the shop.
    root.setActive(false);
    auto* shop = root.addComponent<ShopController>();
    Ref<ShopController> self = shop;
    // Makes the handler for one tab. The index is captured by value, since the loop variable that
    // supplies it changes.
    auto tabCall = [self](int i) {
        return [self, i] {
            if (ShopController* s = self.get()) s->btn_tab(i);
        };
    };

    // The lower part of the screen: the hero above it shows the previewed bow.
    RectTransform* box = ui::element("box", root.transform(), {0.5f, 0}, {0.5f, 0}, {0, 660}, {1000, 1240});
    // The panel takes raycasts, so a tap between the buttons stops here and does not reach what
    // lies behind the shop.
    image(*box, "panel_shop", true);
    shop->box = &box->gameObject();
    Transform& b = box->transform();

    shop->spr_normal = shopUiSprite("tab_normal");
    shop->spr_select = shopUiSprite("tab_select");
    // The order here is the tab index: 0 is bows, 1 is coins. The groups are appended to
    // shop->groups further down in the same order, and the three lists must stay aligned.
    const char* tabKeys[][2] = {{"shop_tab_bows", "弓箭"}, {"shop_tab_coins", "金币"}};
    for (int i = 0; i < 2; ++i) {
        Button* tb = button(std::string("tab") + std::to_string(i), b, "tab_normal",
                            {-170.f + 340.f * static_cast<float>(i), 650}, {300, 110}, tabCall(i));
        keyed(ui::label(tb->gameObject(), text(tabKeys[i][0], tabKeys[i][1]), 50, kWhite), tabKeys[i][0]);
        shop->imgButtons.emplace_back(tb->gameObject().getComponent<Image>());
    }
    button("close", b, "close", {440, 640}, {110, 110}, [self] {
        if (ShopController* s = self.get()) s->onClose();
    });

    // Tab 0: the info panel over the bow grid.
    RectTransform* bows = ui::element("groupBows", b, {0, 0}, {1, 1}, {0, -40}, {-40, -120});
    shop->groups.emplace_back(&bows->gameObject());
    Transform& g = bows->transform();
    RectTransform* info = ui::element("info", g, {0.5f, 1}, {0.5f, 1}, {0, -230}, {920, 420});
    image(*info, "panel_info");
    // The last two members point at the controller's own fields, so the loop can create a bar and
    // its number and store them straight in the right place.
    struct Row {
        const char* icon;
        const char* bar;
        Ref<Image>* fill;
        Ref<Text>* value;
    };
    const Row rows[] = {{"icon_attack", "bar_red", &shop->fill_attack, &shop->txt_attackpoint},
                        {"icon_defense", "bar_blue", &shop->fill_defense, &shop->txt_defensepoint},
                        {"icon_hp", "bar_green", &shop->fill_hp, &shop->txt_hppoint}};
    for (int i = 0; i < 3; ++i) {
        // Gives the rows y 140, 50 and -40, which leaves the bottom of the panel free for the
        // upgrade line at about -135.
        const float y = 140.f - 90.f * static_cast<float>(i);
        image(*ui::centred(std::string("icon") + std::to_string(i), info->transform(), {-390, y}, {70, 70}),
              rows[i].icon);
        RectTransform* back =
            ui::centred(std::string("bar") + std::to_string(i), info->transform(), {-90, y}, {440, 50});
        image(*back, "bar_back");
        Image* f = image(*ui::fill("fill", back->transform()), rows[i].bar);
        // The bars start empty, in line with the empty value labels, until the controller fills in
        // a bow.
        f->setFillAmount(0);
        *rows[i].fill = f;
        *rows[i].value = label(std::string("value") + std::to_string(i), info->transform(), {230, y},
                               {160, 70}, "", 46, Color::hex(0x22A846), TextAnchor::MiddleLeft);
    }
    shop->txt_upgrade = label("txt_upgrade", info->transform(), {-190, -135}, {480, 80}, "", 40, kNavy,
                              TextAnchor::MiddleLeft);
    shop->txt_upgrade->setShrinkToFit(true);
    Button* up = button("btnUpgrade", info->transform(), "btn_green_small", {290, -130}, {240, 90}, [self] {
        // The id is read at the moment of the tap and not captured, so the upgrade goes to the bow
        // whose details are current then.
        if (ShopController* s = self.get()) s->btn_upgradeArchery(s->infoId());
    });
    image(*ui::centred("coin", up->transform(), {-80, 5}, {54, 54}), "coin");
    shop->btnUpgrade = &up->gameObject();
    shop->txt_coinUpgrade = label("txt_coinUpgrade", up->transform(), {25, 5}, {150, 70}, "", 42, kWhite);

    // Stretched over the group, but 480 shorter and moved down by 240, so its top is 480 below the
    // group's top and its bottom stays put. The info panel ends at 230 + 210 = 440, which leaves a
    // gap of 40.
    RectTransform* view = ui::element("scroll", g, {0, 0}, {1, 1}, {0, -240}, {0, -480});
    // Invisible, but it takes raycasts, so the gaps between the cells belong to the scroll area
    // too.
    image(*view, "dim", true)->setColor({1, 1, 1, 0});
    auto* scroll = view->gameObject().addComponent<ScrollView>();
    RectTransform* content = ui::element("content", view->transform(), {0, 1}, {1, 1}, {0, 0}, {0, 100});
    // With the pivot at the top, the content grows downwards when the size fitter changes its
    // height, and the first row stays in place.
    content->setPivot({0.5f, 1});
    scroll->setContent(content);
    auto* grid = content->gameObject().addComponent<GridLayoutGroup>();
    // Must match the 300 by 440 that buildShopCell uses for its root. Three columns take 3 * 300 +
    // 2 * 10 = 920 in width.
    grid->setCellSize({300, 440});
    grid->setSpacing({10, 16});
    grid->setColumnCount(3);
    grid->setChildAlignment(LayoutGroup::Align::Center);
    grid->setPadding({0, 0, 10, 10});
    content->gameObject().addComponent<ContentSizeFitter>()->setFitHeight(true);
    shop->shopArcheryParrent = &content->transform();
    // The controller gets a way to make cells and the parent to put them under; no bow cell is
    // created here.
    shop->cellTemplate = [](Transform& p) { return buildShopCell(p); };

    // Tab 1: the coin packs and the video coin bundles.
    RectTransform* coins = ui::element("groupCoins", b, {0, 0}, {1, 1}, {0, -40}, {-40, -120});
    shop->groups.emplace_back(&coins->gameObject());
    // Over everything: the coins flying to and from the counter.
    shop->coinFly = coinFlyUp(ui::fill("coinFlight", root.transform())->gameObject());
    // Comes after coinFly is set, because the bundles store that pointer as they are built.
    buildCoinTab(coins->transform(), root, shop->coinFly.get());

    shop->dataHolder = DataHolder::Instance();
    // The shop can also be built where there is no GameManager or HUD. The links to them are then
    // left unset and the rest of the build goes on.
    if (GameObject* gm = GameObject::find("GameManager")) shop->gameManager = gm->getComponent<GameManager>();
    if (UIController* ui = findObjectOfType<UIController>(true)) {
        shop->uIController = ui;
        ui->shopController = shop;
        // Lets the HUD open the shop at a given tab, with the same index that the tab buttons use.
        ui->openShopTab = [self](int tab) {
            if (ShopController* s = self.get()) s->btn_tab(tab);
        };
    }
    shop->audioSource = root.addComponent<AudioSource>();
    shop->audio_buyArcherySuccess = Resources::loadAudioClip(soundPath("coin"));
    shop->audio_upgradeArcherySuccess = Resources::loadAudioClip(soundPath("win"));
    return &root;
}

void registerShopScreen() {
    registerShopUiArt();
    UIController::registerScreen(std::string(UIController::kScreenShop),
                                 [](Transform& parent) { return buildShopScreen(parent); });
}

}  // namespace content
