/*
 * Assembles the video ladder pop-up, the two shop coin cards, the lucky-reward pop-up and the
 * multiplier strip, and registers the builders of four full screens by name. A builder registers
 * the art, creates its root inactive, adds the game script, creates the visuals and hands their
 * pointers to the script's fields. The game logic stays in those scripts; the click handlers here
 * just forward to them through a Ref. The cards, the lucky-reward pop-up and the strip are
 * activated at the end, while the ladder is returned inactive for its opener to show.
 */
#include "content/screens/meta/RewardScreens.h"

#include <array>
#include <string>

#include "content/screens/meta/AchievementScreen.h"
#include "content/screens/meta/DailyGiftScreen.h"
#include "content/screens/meta/RewardArt.h"
#include "content/screens/meta/RewardBuild.h"
#include "content/screens/meta/SpinScreen.h"
#include "game/screens/CoinReward_2.h"
#include "game/screens/MyCoinItem.h"
#include "game/screens/MyCoinItem2.h"
#include "game/screens/MyUpgradeReward.h"
#include "game/screens/RewardPopup.h"
#include "game/screens/UIController.h"
#include "game/screens/VideoRewardPopup.h"

namespace content {

using namespace eng;
using namespace content::rewards;

namespace {

// One gift in a ladder step: the sprite name handed to picture() and the number printed under it.
// The views point at string literals, so they stay valid for the whole run.
struct GiftLook {
    std::string_view icon;
    int count;
};
// What each step of the ladder shows (the amounts the ladder pays).
const std::array<std::vector<GiftLook>, VideoRewardPopup::kSteps> kLadderLook = {{
    {{"coin", 100}},
    {{"coin", 50}, {"spin", 1}},
    {{"coin", 50}, {"spin", 1}, {"protect", 1}},
    {{"arrowFire", 1}, {"x3", 1}, {"protect", 1}},
    {{"coin", 150}, {"healing", 1}, {"x3", 1}, {"protect", 1}},
}};

}  // namespace

// Only hands over the functions; no screen is built here, so this can run before any art is
// registered.
void registerRewardScreens() {
    UIController::registerScreen(std::string(UIController::kScreenSpin), buildSpinScreen);
    UIController::registerScreen(std::string(UIController::kScreenDailyGift), buildDailyGiftScreen);
    UIController::registerScreen(std::string(UIController::kScreenAchievement), buildAchievementScreen);
    UIController::registerScreen(std::string(UIController::kScreenVideoReward), buildVideoRewardScreen);
}

// The returned root is still inactive. btnTabs and giftGroups are filled in the same loop, so
// index i means the same ladder step in both.
GameObject* buildVideoRewardScreen(Transform& parent) {
    registerRewardArt();
    PopupShell shell =
        popupShell("VideoRewardPopup", parent, "panel_video", {980, 1100}, "reward_video_title");
    Transform& box = *shell.box;
    auto* popup = shell.root->addComponent<VideoRewardPopup>();
    popup->box = &box.gameObject();
    // The click handlers capture this Ref by value and check it before calling, so they do nothing
    // once it yields null.
    Ref<VideoRewardPopup> p(popup);
    shell.close->onClick.addListener([p] {
        if (VideoRewardPopup* v = p.get()) v->onClose();
    });

    for (int i = 0; i < VideoRewardPopup::kSteps; ++i) {
        // Steps 0 to 4 land at x = -360, -180, 0, 180 and 360, a row centred on the box. Another
        // number of steps needs a new start value and spacing.
        Image* tab = picture("Tab" + std::to_string(i), box, "tab", {-360.f + 180.f * i, 300}, {140, 140});
        label("Step", tab->transform(), {0, 4}, {120, 100}, std::to_string(i + 1), 64, Color::white())
            ->setBold(true);
        popup->btnTabs.emplace_back(tab->gameObject().getComponent<RectTransform>());

        // The groups share one spot and would overlap if shown together, which is why each step
        // gets its own parent object that can be switched as a whole.
        RectTransform* group = node("Gifts" + std::to_string(i), box, {0, 30}, {900, 260});
        // This table feeds just the icons and counts drawn here and grants nothing, so a change to
        // the ladder's payout has to be repeated in it.
        const auto& gifts = kLadderLook[i];
        const float spacing = 200;
        // Centres the row on the group: four gifts start at -300 and continue at -100, 100 and
        // 300, while a single gift sits at 0. The size is cast before the subtraction to keep the
        // arithmetic in float rather than in unsigned integers.
        const float x0 = -spacing * (static_cast<float>(gifts.size()) - 1) / 2;
        for (size_t k = 0; k < gifts.size(); ++k) {
            const float x = x0 + spacing * static_cast<float>(k);
            picture("Icon", group->transform(), gifts[k].icon, {x, 30}, {140, 140});
            // Coins show the bare amount, such as 100; other gifts show a multiplier, such as x1.
            const std::string amount = gifts[k].icon == "coin" ? std::to_string(gifts[k].count)
                                                               : "x" + std::to_string(gifts[k].count);
            label("Count", group->transform(), {x, -80}, {190, 70}, amount, 50)->setBold(true);
        }
        popup->giftGroups.emplace_back(&group->gameObject());
    }

    popup->btnClaim =
        button("BtnClaim", box, "btn_video", {0, -260}, {460, 150}, "reward_video_btn", 42, [p] {
            if (VideoRewardPopup* v = p.get()) v->btn_watchVideo();
        });
    // Takes the same place as the claim button, so the script is given both objects and should
    // have one of them visible at a time.
    RectTransform* done = node("BtnDone", box, {0, -260}, {860, 160});
    localized("Text", done->transform(), {0, 0}, {860, 160}, "reward_video_done", 44, Color::hex(0x2F7D32))
        ->setBold(true);
    popup->btnDone = &done->gameObject();
    Text* tip = localized("ObjTip", box, {0, -420}, {860, 70}, "reward_video_tip", 36, Color::hex(0x4A5078));
    popup->ObjTip = &tip->gameObject();

    // Created last so that it draws over the gifts, and hidden until the script shows it.
    Image* effect = picture("EffectSuccess", box, "shine", {0, 30}, {560, 560});
    localized("Text", effect->transform(), {0, 0}, {500, 90}, "common_congrats", 56, Color::hex(0xC2410C))
        ->setBold(true);
    effect->gameObject().setActive(false);
    popup->effectSuccess = &effect->gameObject();
    return shell.root;
}

MyCoinItem* buildCoinItem(Transform& parent, Vec2 position, int id, int max) {
    registerRewardArt();
    Image* card = picture("CoinItem" + std::to_string(id), parent, "day_card", position, {300, 420});
    Transform& c = card->transform();
    // The card stays inactive while it is wired, so MyCoinItem has its Id, Max, buttons and text
    // before it first becomes active.
    card->gameObject().setActive(false);
    localized("Title", c, {0, 165}, {270, 60}, "shop_coin_video_bundle", 28, Color::white())->setBold(true);
    picture("Coin", c, "coin", {0, 60}, {130, 130});
    // The printed amount comes from MyCoinItem itself, so the card holds no second copy of the
    // bundle sizes.
    label("Amount", c, {0, -40}, {260, 60}, std::to_string(MyCoinItem::bundleCoins(id)), 48)->setBold(true);
    auto* item = card->gameObject().addComponent<MyCoinItem>();
    item->Id = id;
    item->Max = max;
    // The button gets no caption of its own because the counter below serves as one, set 24 to the
    // right to clear the badge. The counter takes no raycasts, so presses on it still reach the
    // button.
    item->BtnAd = button("BtnAd", c, "btn_small_video", {0, -150}, {240, 100}, "", 0, nullptr);
    item->TxtCount = label("TxtCount", item->BtnAd->transform(), {24, 6}, {150, 60}, "", 40, Color::white());
    // Lies exactly over BtnAd. Neither button gets a handler here; both are left to the item.
    item->BtnClaim =
        button("BtnClaim", c, "btn_small_green", {0, -150}, {240, 100}, "common_claim", 40, nullptr);
    card->gameObject().setActive(true);
    return item;
}

MyCoinItem2* buildCoinItem2(Transform& parent, Vec2 position, int id, int max, int coins) {
    registerRewardArt();
    Image* card = picture("CoinItem2_" + std::to_string(id), parent, "day_card", position, {300, 420});
    Transform& c = card->transform();
    // Inactive until the last field is set, as in buildCoinItem().
    card->gameObject().setActive(false);
    localized("Title", c, {0, 165}, {270, 60}, "shop_coin_video_gift", 30, Color::white())->setBold(true);
    picture("Gift", c, "gift_box", {0, 60}, {130, 130});
    label("Amount", c, {0, -40}, {260, 60}, std::to_string(coins), 48)->setBold(true);
    auto* item = card->gameObject().addComponent<MyCoinItem2>();
    item->Id = id;
    item->Max = max;
    // The same value is printed on the card above, so the label and the script's reward agree.
    item->RewardCount = coins;
    Text* tip =
        localized("ObjTip", c, {0, -105}, {280, 50}, "shop_coin_video_gift_tip", 24, Color::hex(0x4A5078));
    item->ObjTip = &tip->gameObject();
    // The counter and the two buttons below overlap around y = -150, so they are alternatives for
    // different states of the card and not a layout to show all at once.
    item->TxtCount = label("TxtCount", c, {0, -160}, {260, 56}, "", 40, Color::hex(0xC2410C));
    item->BtnCliam =
        button("BtnClaim", c, "btn_small_green", {0, -150}, {240, 100}, "common_claim", 40, nullptr);
    item->BtnInviable =
        button("BtnInviable", c, "btn_small_grey", {0, -150}, {240, 100}, "common_claimed", 36, nullptr);
    card->gameObject().setActive(true);
    return item;
}

RewardPopup* buildRewardPopup(Transform& parent, Vec2 position) {
    registerRewardArt();
    Image* panel = picture("RewardPopup", parent, "panel_video", position, {900, 1000});
    panel->setRaycastTarget(true);
    GameObject& root = panel->gameObject();
    // Kept inactive until the script has its needle, offer and prize panel; the offer and the
    // prize panel are hidden separately and stay so when the root is activated.
    root.setActive(false);
    Transform& p = panel->transform();
    Image* ribbon = picture("Ribbon", p, "ribbon", {0, 490}, {720, 150});
    localized("Title", ribbon->transform(), {0, 10}, {560, 100}, "reward_lucky_title", 56, Color::white())
        ->setBold(true);
    // Added before the segments are drawn because the loop below reads posX and coinReward from
    // it. The labels thus match the script's own positions and amounts.
    auto* popup = root.addComponent<RewardPopup>();
    picture("Segments", p, "segments", {0, 250}, {720, 130});
    for (int i = 0; i < 4; ++i)
        label("Coins" + std::to_string(i), p, {popup->posX[i], 250}, {160, 100},
              std::to_string(popup->coinReward[i]), 50, Color::white())
            ->setBold(true);
    Image* star = picture("EffStar", p, "star_glow", {popup->posX[0], 250}, {176, 126});
    popup->effStar = star->gameObject().getComponent<RectTransform>();
    // The needle starts over the first segment, 90 above the centre of the row (340 against 250),
    // and the glow starts on that same segment.
    Image* needle = picture("ImgSelect", p, "needle", {popup->posX[0], 340}, {64, 80});
    popup->imgSelect = needle->gameObject().getComponent<RectTransform>();
    Ref<RewardPopup> r(popup);

    // The offer: the amount won, 500 by video, and the decline that shows after 3 s.
    RectTransform* offer = node("UpgradeReward", p, {0, -120}, {860, 520});
    offer->gameObject().setActive(false);
    // Left empty here; the script receives it as txt_before.
    Text* won = label("TxtBefore", offer->transform(), {0, 170}, {400, 90}, "", 64, Color::hex(0xC2410C));
    won->setBold(true);
    popup->txt_before = won;
    button("BtnVideo", offer->transform(), "btn_video", {0, 30}, {560, 150}, "reward_btn_video_500", 36, [r] {
        if (RewardPopup* w = r.get()) w->btn_watchVideo();
    });
    Button* no =
        button("BtnNo", offer->transform(), "btn_green", {0, -140}, {360, 126}, "reward_btn_take", 44, [r] {
            if (RewardPopup* w = r.get()) w->btn_no();
        });
    // The decline button is handed over while the offer is still inactive, so the component has it
    // before the offer can be shown.
    offer->gameObject().addComponent<MyUpgradeReward>()->ObjBtnNo = &no->gameObject();
    popup->upgradeReward = &offer->gameObject();
    // This is the corner cross: it calls btn_onClose(), although the script's field for it is
    // btnClaim.
    Button* close = button("BtnClaim", p, "close", {400, 450}, {110, 110}, "", 0, [r] {
        if (RewardPopup* w = r.get()) w->btn_onClose();
    });
    popup->btnClaim = &close->gameObject();

    // Created last among the panel's children, so its dim cover draws over the segments, the offer
    // and the cross and takes their presses while it is shown.
    PrizePanel prize = prizePanel(p);
    popup->giftSuccess = prize.root;
    popup->img_gifSuccess = prize.picture;
    popup->txt_gifSuccess = prize.text;
    popup->spr_coin = rewardSprite("coin");
    root.setActive(true);
    return popup;
}

CoinReward_2* buildCoinReward2(Transform& parent, Vec2 position) {
    registerRewardArt();
    RectTransform* strip = node("CoinReward_2", parent, position, {720, 200});
    strip->gameObject().setActive(false);
    picture("Segments", strip->transform(), "segments", {0, -20}, {720, 130});
    // Comes before the glow, labels and pointer because their places and texts are read from its
    // posX and coinReward.
    auto* needle = strip->gameObject().addComponent<CoinReward_2>();
    // The glow of the stopped segment lies under the multipliers, which stay readable on it.
    Image* star = picture("EffStar", strip->transform(), "star_glow", {needle->posX[0], -20}, {176, 126});
    star->setColor(Color(1, 1, 1, 0.6f));
    needle->effStar = star->gameObject().getComponent<RectTransform>();
    // The labels follow the script's arrays, so a multiplier of 2 reads x2 at the position the
    // script holds for that segment.
    for (int i = 0; i < 4; ++i)
        label("x" + std::to_string(i), strip->transform(), {needle->posX[i], -20}, {160, 100},
              "x" + std::to_string(needle->coinReward[i]), 54, Color::white())
            ->setBold(true);
    // Starts over the first segment, again 90 above the row's centre (70 against -20).
    Image* pointer = picture("ImgSelect", strip->transform(), "needle", {needle->posX[0], 70}, {64, 80});
    needle->imgSelect = pointer->gameObject().getComponent<RectTransform>();
    // Activated only now that effStar and imgSelect are both set.
    strip->gameObject().setActive(true);
    return needle;
}

}  // namespace content
