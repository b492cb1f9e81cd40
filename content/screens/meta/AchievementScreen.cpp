/*
 * Assembles the achievement pop-up out of a shared shell, an empty list node and one prize panel,
 * then hands the pieces to an AchievementPopup. No rows are made while the screen is built: the
 * popup receives buildRow as a callback and passes it the parent to build under. The rows all
 * point at the same prize panel, and the press handlers reach their component through a Ref that
 * they test first.
 */
#include "content/screens/meta/AchievementScreen.h"

#include "content/screens/meta/RewardArt.h"
#include "content/screens/meta/RewardBuild.h"
#include "game/screens/AchieCell.h"
#include "game/screens/AchievementPopup.h"
#include "game/screens/RewardHelpers.h"

namespace content {

using namespace eng;
using namespace content::rewards;

namespace {

constexpr int kMarkers = 6;  // the longest ladder of the shipped data
constexpr float kRowStep = 262;

// The row's place comes from the number of children the list already has, so rows must be appended
// one at a time to a list holding nothing else. The first lands at y 250, the second at -12 and
// the third at -274, which leaves 12 units between cards 250 high.
AchieCell* buildRow(Transform& list, const PrizePanel& prize) {
    const int row = static_cast<int>(list.childCount());
    Image* back = picture("Row" + std::to_string(row), list, "row", {0, 250 - kRowStep * row}, {920, 250});
    Transform& r = back->transform();
    auto* cell = back->gameObject().addComponent<AchieCell>();
    Text* name = label("Name", r, {-250, 72}, {380, 64}, "", 44);
    name->setBold(true);
    name->setAlignment(TextAnchor::MiddleLeft);
    Text* desc = label("Description", r, {-250, 18}, {380, 54}, "", 36, Color::hex(0x4A5078));
    desc->setAlignment(TextAnchor::MiddleLeft);
    cell->txtName = name;
    cell->txtDescription = desc;

    Image* bar = picture("Bar", r, "bar_back", {-110, -62}, {450, 40});
    Image* fill = picture("Fill", bar->transform(), "bar_fill", {0, 0}, {AchieCell::kBarWidth, 28});
    fill->setFillOrigin(Image::FillOrigin::Left);
    fill->setFillAmount(0);
    cell->imgSlider = fill;
    // Markers all start at the middle of the bar; the cell keeps their rects in order so they can
    // be moved later.
    for (int i = 0; i < kMarkers; ++i) {
        Image* mark = picture("Division" + std::to_string(i), bar->transform(), "marker", {0, 0}, {22, 46});
        cell->divisions.emplace_back(mark->gameObject().getComponent<RectTransform>());
    }
    Text* progress = label("Progress", bar->transform(), {0, 0}, {420, 40}, "", 30, Color::white());
    progress->setBold(true);
    cell->txtProgress = progress;

    Ref<AchieCell> c(cell);
    Button* get = button("BtnGet", r, "btn_small_green", {320, -10}, {240, 120}, "", 0, [c] {
        if (AchieCell* a = c.get()) a->btnOnGet();
    });
    cell->btnGet = get;
    cell->img_btnGet = picture("Coin", get->transform(), "coin", {-62, 6}, {64, 64});
    Text* amount = label("Amount", get->transform(), {28, 6}, {130, 64}, "", 42, Color::white());
    amount->setBold(true);
    cell->txt_btnGet = amount;
    // Same place and size as BtnGet and created after it, so it covers that button while both are
    // active.
    cell->btnDone = button("BtnDone", r, "btn_small_grey", {320, -10}, {240, 120}, "achieve_btn_done", 38,
                           reward::playClick);
    cell->spr_coin = rewardSprite("coin");
    cell->img_giftSuccess = prize.picture;
    cell->txt_gifSuccess = prize.text;
    cell->giftPanel = prize.root;
    return cell;
}

}  // namespace

GameObject* buildAchievementScreen(Transform& parent) {
    registerRewardArt();
    PopupShell shell = popupShell("AchievementPopup", parent, "panel_achieve", {1000, 1240}, "achieve_title");
    Transform& box = *shell.box;
    RectTransform* list = node("Content", box, {0, 200}, {920, 1100});
    PrizePanel prize = prizePanel(shell.root->transform());

    auto* popup = shell.root->addComponent<AchievementPopup>();
    popup->box = &box.gameObject();
    popup->achieParrent = &list->transform();
    popup->rectParent = list;
    // The panel's handles are captured by value because this callback outlives the local they come
    // from.
    popup->achieCell = [prize](Transform& p) { return buildRow(p, prize); };
    Ref<AchievementPopup> a(popup);
    shell.close->onClick.addListener([a] {
        if (AchievementPopup* pop = a.get()) pop->onClose();
    });
    return shell.root;
}

}  // namespace content
