/*
 * Drives one achievement row: it compares a running counter with a list of target steps, shows the
 * step the player should see next and pays its reward. init refreshes the counter, picks a step
 * and hands it to onShow, which records it in index; btnOnGet later claims whatever index points
 * at and runs init again to move the row on. The row's state lives in the shared achievement
 * records of dataHolder, so claims change those records directly.
 */
#include "game/screens/AchieCell.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/DataHolder.h"
#include "game/data/GameTool.h"
#include "game/framework/LocalizedText.h"
#include "game/match/GameManager.h"
#include "game/screens/RewardHelpers.h"

namespace {
// The shipped rows' texts in the string table, by target, so they follow the language; a row of
// another target keeps its record's text.
constexpr const char* kNameKeys[] = {"achieve_coin_name", "achieve_kill_name", "achieve_boss_name",
                                     "achieve_video_name"};
// Same order as kNameKeys: showLocalized indexes either table with the numeric value of the
// target.
constexpr const char* kDescKeys[] = {"achieve_coin_desc", "achieve_kill_desc", "achieve_boss_desc",
                                     "achieve_video_desc"};

// The row's text of the table (kept in the current language when the player switches it), or the
// record's own text for a target the table has none for.
void showLocalized(const eng::Ref<eng::Text>& label, const char* const (&keys)[4], Target target,
                   const std::string& fallback) {
    eng::Text* t = label.get();
    if (!t) return;
    const int i = static_cast<int>(target);
    if (i < 0 || i >= 4)
        LocalizedText::setPlain(*t, fallback);
    else
        LocalizedText::setKeyed(*t, keys[i], fallback);
}

void show(const eng::Ref<eng::Button>& b, bool on) {
    if (eng::Button* button = b.get()) button->gameObject().setActive(on);
}
}  // namespace

// Looked up afresh on each call, and null when there is no holder or the index is out of range; a
// non-null result therefore also means dataHolder is set.
Achievement* AchieCell::achievement() const {
    DataHolder* holder = dataHolder.get();
    if (!holder || achievementIndex < 0 ||
        achievementIndex >= static_cast<int>(holder->achievementData.achievements.size()))
        return nullptr;
    return &holder->achievementData.achievements[achievementIndex];
}

// Reads the live counter instead of a.current, so it gives the right answer for a row whose init
// has not run. A step counts here whether or not it was already moved to GetGift.
bool AchieCell::claimable(const GameData& game, const Achievement& a) {
    const int current = counterValue(game, a);
    for (const AchievementInfo& step : a.achievementInfos)
        if (current >= step.valueTargets && step.statusAchis != StatusAchi::Done) return true;
    return false;
}

int AchieCell::counterValue(const GameData& g, const Achievement& a) {
    switch (a.target) {
        case Target::Coin:
            return g.numEarnGolds;
        case Target::EnemyKill:
            return g.numEnemyKill;
        case Target::BossKill:
            return g.numKillBoss;
        case Target::WatchVideo:
            return GameTool::GetTotalVideoCount();
    }
    QC_LOG_WARN("Achievement '{}' follows an unknown counter {}; it reads 0", a.nameArchie,
                static_cast<int>(a.target));
    return 0;
}

// Number of steps reached, counted from the first and stopping at the first miss, so the targets
// must be in ascending order. With targets 10, 50 and 100 and a current of 60 the result is 2. It
// relies on a->current, which init refreshes beforehand.
int AchieCell::getLevelAchie() const {
    const Achievement* a = achievement();
    if (!a) return 0;
    int level = 0;
    for (const AchievementInfo& info : a->achievementInfos) {
        if (a->current < info.valueTargets) break;
        ++level;
    }
    return level;
}

void AchieCell::init() {
    Achievement* a = achievement();
    if (!a || a->achievementInfos.empty()) {
        QC_LOG_WARN("Achievement row {} has no steps to show", achievementIndex);
        gameObject().setActive(false);
        return;
    }
    a->current = counterValue(dataHolder->gameData, *a);
    const auto& steps = a->achievementInfos;
    const float total = static_cast<float>(steps.back().valueTargets);
    for (size_t i = 0; i < divisions.size() && i < steps.size(); ++i)
        if (eng::RectTransform* mark = divisions[i].get()) {
            // Places the mark on a bar centred on 0: with a width of 400 and a last target of 100,
            // a step at 25 lands at 400 / 100 * 25 - 200 = -100. A zero total puts the marks at
            // the right end.
            const float x = total > 0 ? witdhPx / total * steps[i].valueTargets - witdhPx / 2 : witdhPx / 2;
            mark->setAnchoredPosition({x, 0});
        }
    showLocalized(txtName, kNameKeys, a->target, a->nameArchie);
    showLocalized(txtDescription, kDescKeys, a->target, a->description);

    const int level = getLevelAchie();
    const int count = static_cast<int>(steps.size());
    if (level == 0) {
        onShow(0);
        return;
    }
    // Steps are offered lowest first, so the highest reached step is the last to become Done.
    // While it is not, the earliest unclaimed one is shown: with three reached and the first
    // claimed, that is index 1.
    if (steps[level - 1].statusAchis != StatusAchi::Done) {
        for (int i = 0; i < level; ++i) {
            AchievementInfo& step = a->achievementInfos[i];
            if (step.statusAchis == StatusAchi::Done) continue;
            if (step.statusAchis == StatusAchi::Process) step.statusAchis = StatusAchi::GetGift;
            onShow(i);
            return;
        }
    }
    // Everything reached is claimed, so the next step appears with its progress and a button that
    // cannot be pressed yet.
    if (level < count) {
        onShow(level);
        return;
    }
    // The order matters: onShow shows the claim button and hides the done mark, so the swap has to
    // follow it.
    onShow(count - 1);
    show(btnGet, false);
    show(btnDone, true);
}

// Expects k to be a valid step index; init guarantees this by returning early on a row without
// steps.
void AchieCell::onShow(int k) {
    const Achievement* a = achievement();
    if (!a) return;
    const AchievementInfo& step = a->achievementInfos[k];
    const float total = static_cast<float>(a->achievementInfos.back().valueTargets);
    index = k;
    show(btnDone, false);
    show(btnGet, true);
    // A zero target counts as reached (no division by it).
    const bool reached = a->current >= step.valueTargets;
    reward::setPressable(btnGet.get(), reached);
    if (eng::Text* t = txtProgress.get())
        t->setText(std::to_string(a->current) + "/" + std::to_string(step.valueTargets));
    // The bar is measured against the last target while the text uses the shown step: at 60 with
    // targets 50, 100 and 200, showing the second step gives "60/100" and a fill of 0.3.
    if (eng::Image* bar = imgSlider.get()) bar->setFillAmount(total > 0 ? a->current / total : 1.f);
    if (step.giftAchis == GiftAchi::Coin) {
        if (eng::Image* img = img_btnGet.get()) img->setSprite(spr_coin);
        if (eng::Text* t = txt_btnGet.get()) t->setText(std::to_string(step.giftValue));
    }
}

void AchieCell::btnOnGet() {
    reward::playClick();
    Achievement* a = achievement();
    if (!a || index < 0 || index >= static_cast<int>(a->achievementInfos.size())) return;
    AchievementInfo& step = a->achievementInfos[index];
    // The button is disabled then; a press reaching here anyway (twice in one frame, or by code) pays
    // nothing more.
    if (step.statusAchis == StatusAchi::Done || a->current < step.valueTargets) {
        QC_LOG_INFO("Achievement '{}' step {} is not claimable; the press is ignored", a->nameArchie, index);
        return;
    }
    // Marked Done before paying, so a second press on the same step stops at the check above. The
    // gift panel comes before init because it copies the picture and amount from the claim button,
    // which init relabels for the next step.
    step.statusAchis = StatusAchi::Done;
    onShowGiftSuccuss();
    init();
}

void AchieCell::onShowGiftSuccuss() {
    Achievement* a = achievement();
    if (!a) return;
    const AchievementInfo& step = a->achievementInfos[index];
    if (eng::Image* from = img_btnGet.get())
        if (eng::Image* to = img_giftSuccess.get()) to->setSprite(from->sprite());
    if (eng::Text* from = txt_btnGet.get())
        if (eng::Text* to = txt_gifSuccess.get()) to->setText(from->text());
    reward::setShown(giftPanel, true);
    if (step.giftAchis != GiftAchi::Coin) {
        QC_LOG_INFO("Achievement '{}' step {}: gifts of this kind are not granted", a->nameArchie, index);
        return;
    }
    GameManager* gm = gameManager.get();
    if (gm) {
        gm->addCoin(step.giftValue);
        gm->saveData();
    }
    dataHolder->achievementData.writePre();
    eng::PlayerPrefs::save();
}
