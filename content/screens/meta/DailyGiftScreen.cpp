/*
 * Builds the week's gift pop-up: seven cards laid out from a table, each with a CellDailyGift,
 * under one DailyGift component. A card's index ties everything together, since it picks the table
 * entry, the position, the slot in cellDailyGifts and the argument the buttons pass back. The
 * prize panel is added last, so it comes after the cards in the hierarchy.
 */
#include "content/screens/meta/DailyGiftScreen.h"

#include <array>
#include <string_view>

#include "content/screens/meta/RewardArt.h"
#include "content/screens/meta/RewardBuild.h"
#include "game/screens/CellDailyGift.h"
#include "game/screens/DailyGift.h"
#include "game/screens/RewardHelpers.h"

namespace content {

using namespace eng;
using namespace content::rewards;

namespace {

// The key is both the card object's name and the localization key of its title. The text is only
// what the card prints.
struct DayLook {
    std::string_view key, icon, text;
};
// The build loop runs to DailyGift::kDays and indexes this table, so the two lengths must agree.
// Sunday has to stay last, at index 6, because the layout tests for that number.
constexpr std::array<DayLook, 7> kDays = {{{"daily_monday", "coin", "50"},
                                           {"daily_tuesday", "coin", "75"},
                                           {"daily_wednesday", "arrowFire", "x1"},
                                           {"daily_thursday", "coin", "125"},
                                           {"daily_friday", "coin", "150"},
                                           {"daily_saturday", "protect", "x2"},
                                           {"daily_sunday", "spin", "x2"}}};

}  // namespace

GameObject* buildDailyGiftScreen(Transform& parent) {
    registerRewardArt();
    PopupShell shell = popupShell("DailyGift", parent, "panel_daily", {1000, 1400}, "daily_title");
    Transform& box = *shell.box;
    auto* gift = shell.root->addComponent<DailyGift>();
    gift->box = &box.gameObject();
    Ref<DailyGift> g(gift);
    shell.close->onClick.addListener([g] {
        if (DailyGift* d = g.get()) d->onClose();
    });

    for (int i = 0; i < DailyGift::kDays; ++i) {
        const bool sunday = i == 6;
        // The first six cards fill a grid of three columns and two rows, and the integer division
        // picks the row. Card 4 gets column 1 and row 1, so it stands at (0, -60); Sunday gets a
        // wide card of its own below them.
        const Vec2 at = sunday ? Vec2{0, -420} : Vec2{-300.f + 300.f * (i % 3), 300.f - 360.f * (i / 3)};
        const float w = sunday ? 580.f : 280.f;
        Image* card =
            picture(std::string(kDays[i].key), box, sunday ? "day_card_sunday" : "day_card", at, {w, 330});
        Transform& c = card->transform();
        auto* cell = card->gameObject().addComponent<CellDailyGift>();
        Image* glow = picture("HighLight", c, sunday ? "day_glow_sunday" : "day_glow", {0, 0}, {w + 20, 350});
        cell->highLight = &glow->gameObject();
        localized("Day", c, {0, 124}, {w - 30, 56}, kDays[i].key, 38, Color::white())->setBold(true);
        picture("Icon", c, kDays[i].icon, {sunday ? -90.f : 0.f, 36}, {104, 104});
        label("Gift", c, {sunday ? 70.f : 0.f, sunday ? 36.f : -40.f}, {200, 60}, std::string(kDays[i].text),
              44)
            ->setBold(true);
        Image* done = picture("ImgDone", c, "check", {sunday ? -40.f : 50.f, 10}, {90, 90});
        cell->imgDone = &done->gameObject();
        // The claim, done and video buttons share one spot, and a later one covers an earlier one
        // while both are active. The cell holds all three so it can choose between them.
        cell->btnClaim =
            button("BtnClaim", c, "btn_small_green", {0, -112}, {230, 96}, "daily_btn_claim", 36, [g, i] {
                if (DailyGift* d = g.get()) d->btn_getGift(i);
            });
        cell->btnDone = button("BtnDone", c, "btn_small_grey", {0, -112}, {230, 96}, "daily_btn_done", 36,
                               reward::playClick);
        cell->btnWatchVideo =
            button("BtnVideo", c, "btn_small_video", {0, -112}, {230, 96}, "daily_btn_video", 24, [g, i] {
                if (DailyGift* d = g.get()) d->btn_watchVideo(i);
            });
        // Must be the same index the two handlers above captured, or a press would act on another
        // day's card.
        gift->cellDailyGifts[i] = cell;
    }

    PrizePanel prize = prizePanel(shell.root->transform());
    gift->img_gift = prize.picture;
    gift->txt_gift = prize.text;
    gift->resultPanel = prize.root;
    gift->spr_coin = rewardSprite("coin");
    gift->spr_arrowFire = rewardSprite("arrowFire");
    gift->spr_protect = rewardSprite("protect");
    gift->spr_spin = rewardSprite("spin");
    return shell.root;
}

}  // namespace content
