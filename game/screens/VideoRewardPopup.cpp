/*
 * Resumes or restarts the ladder when the screen opens, then grants one step for each finished
 * video. onShowPopup compares the stored day with today and sets `index`, the number of steps
 * already claimed, where kSteps means the ladder is finished. btn_watchVideo asks the SDK for a
 * video, and its success callback runs watchVideoSuccess, which grants through getGift, saves the
 * next step and redraws with onShow. Callbacks hold an eng::Ref and test it, because the screen
 * can be gone before a video or a delay ends.
 */
#include "game/screens/VideoRewardPopup.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/data/DataHolder.h"
#include "game/data/GameTool.h"
#include "game/match/GameManager.h"
#include "game/screens/RewardHelpers.h"
#include "game/services/SDKManager.h"

// Zero padding gives a four-digit year exactly 19 characters, such as "2024-03-05 07:08:09".
// parseDate rejects any other length, so the two formats must change together.
std::string VideoRewardPopup::formatDate(const eng::LocalDateTime& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return buf;
}

std::optional<eng::LocalDateTime> VideoRewardPopup::parseDate(std::string_view text) {
    if (text.size() != 19) return std::nullopt;
    const std::string s(text);
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0, used = 0;
    // The widths in the format are upper limits, so sscanf alone would also take shorter fields.
    // `used` is set by %n only when the whole pattern matched, and must equal the full length.
    if (std::sscanf(s.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &se, &used) != 6 ||
        used != 19)
        return std::nullopt;
    // Second 60 admits a leap second. The day is not checked against the month's length: a text
    // with 02-31 parses, but matches no real today and so starts a new day.
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || se < 0 || se > 60)
        return std::nullopt;
    eng::LocalDateTime t;
    t.year = y;
    t.month = mo;
    t.day = d;
    t.hour = h;
    t.minute = mi;
    t.second = se;
    return t;
}

void VideoRewardPopup::awake() {
    if (!gameManager) gameManager = reward::findGameManager();
}

void VideoRewardPopup::onShowPopup() {
    PopupBase::onShowPopup();
    SDKManager& sdk = SDKManager::Instance();
    sdk.ShowBigNative();
    sdk.ShowInters();
    reward::setShown(ObjTip, false);
    reward::setShown(effectSuccess, false);

    const eng::LocalDateTime now = eng::Clock::now();
    const std::string key(GameTool::kDayRewardVideo);
    const std::string stored = eng::PlayerPrefs::getString(key, "");
    const std::optional<eng::LocalDateTime> day = parseDate(stored);
    // An empty text is the normal first visit and is not logged; only a text that fails to parse
    // is.
    if (!stored.empty() && !day)
        QC_LOG_WARN("'{}' holds no date ('{}'); the video ladder starts a new day", key, stored);
    // Only the calendar date counts, not the hours passed: a ladder begun at 23:59 starts over at
    // 00:00.
    if (day && day->year == now.year && day->month == now.month && day->day == now.day) {
        index = eng::PlayerPrefs::getInt(std::string(GameTool::kIndexRewardVideo), 0);
        // kSteps itself is a valid value, the finished ladder. With five steps a stored 7 is read
        // as 5 and a stored -2 as 0.
        if (index < 0 || index > kSteps) {
            QC_LOG_WARN("'{}' holds step {}; read as {}", GameTool::kIndexRewardVideo, index,
                        std::clamp(index, 0, kSteps));
            index = std::clamp(index, 0, kSteps);
        }
    } else {
        index = 0;
        // Day and step are written together, so a step from an earlier day is never read as
        // today's.
        eng::PlayerPrefs::setString(key, formatDate(now));
        eng::PlayerPrefs::setInt(std::string(GameTool::kIndexRewardVideo), 0);
        eng::PlayerPrefs::save();
    }
    onShow(index);
}

void VideoRewardPopup::onHidePopup() {
    SDKManager& sdk = SDKManager::Instance();
    sdk.ShowBanner("0");
    sdk.ShowInters();
}

void VideoRewardPopup::onShow(int i) {
    const int last = static_cast<int>(btnTabs.size()) - 1;
    // A finished ladder passes 5, one past the last of five tabs, so the last tab is highlighted.
    // With no tabs `last` is -1, k becomes 0 and the loop does nothing.
    const int k = std::max(0, std::min(i, last));
    for (int t = 0; t <= last; ++t) {
        if (eng::RectTransform* tab = btnTabs[t].get()) {
            const float s = t == k ? 1.2f : 1.f;
            tab->transform().setLocalScale({s, s, 1});
        }
        if (t < static_cast<int>(giftGroups.size())) reward::setShown(giftGroups[t], t == k);
    }
    // Steps below `index` are claimed. On a finished ladder k is 4 and `index` 5, which shows the
    // done mark; at step 2 both are 2, which shows the claim button.
    if (k < index) {
        reward::setShown(btnDone, true);
        if (eng::Button* b = btnClaim.get()) b->gameObject().setActive(false);
    } else {
        reward::setShown(btnDone, false);
        if (eng::Button* b = btnClaim.get()) {
            b->gameObject().setActive(true);
            reward::setPressable(b, true);
        }
        reward::setShown(ObjTip, false);
    }
}

void VideoRewardPopup::btn_watchVideo() {
    reward::playClick();
    if (index >= kSteps) return;
    if (videoPending_) {
        QC_LOG_INFO("Video ladder: a video is already on its way; the second request is ignored");
        return;
    }
    // Set before the request, so that a callback running inside ShowReward can clear it and is not
    // overwritten afterwards.
    videoPending_ = true;
    eng::Ref<VideoRewardPopup> self = this;
    const bool asked = SDKManager::Instance().ShowReward(
        [self] {
            VideoRewardPopup* popup = self.get();
            if (!popup) {
                QC_LOG_WARN("Video ladder: a video finished after the screen was gone; nothing granted");
                // The video was watched even though no screen is left to grant its gift, so it
                // still adds to the total.
                GameTool::AddTotalVidoeCount();
                return;
            }
            popup->videoPending_ = false;
            popup->watchVideoSuccess();
            GameTool::AddTotalVidoeCount();
        },
        [self] {
            if (VideoRewardPopup* popup = self.get()) popup->videoPending_ = false;
        });
    if (!asked) videoPending_ = false;  // nothing will answer: the next press may ask again
}

void VideoRewardPopup::watchVideoSuccess() {
    // Checked again after the press, since `index` may have changed while the video played.
    if (index >= kSteps) {
        QC_LOG_INFO("Video ladder: today's ladder is finished; the video grants nothing");
        return;
    }
    // getGift reads the row at `index`, so it must run before the increment. At index 4 it grants
    // the fifth gift, then 5 is saved as finished.
    getGift();
    index += 1;
    eng::PlayerPrefs::setInt(std::string(GameTool::kIndexRewardVideo), index);
    eng::PlayerPrefs::save();
    onShow(index);
}

void VideoRewardPopup::getGift() {
    DataHolder* holder = DataHolder::Instance();
    GameManager* gm = gameManager.get();
    if (!holder) return;
    GameData& g = holder->gameData;
    struct Gift {
        int coins, spin, protect, fire, x3, healing;
    };
    // One row per step, in the order of Gift's fields. The fourth row, for example, gives no coins
    // and one each of protect, fire and x3.
    static constexpr Gift kLadder[kSteps] = {
        {100, 0, 0, 0, 0, 0}, {50, 1, 0, 0, 0, 0},  {50, 1, 1, 0, 0, 0},
        {0, 0, 1, 1, 1, 0},   {150, 0, 1, 0, 1, 1},
    };
    if (index < 0 || index >= kSteps) return;
    const Gift& gift = kLadder[index];
    if (gift.coins > 0 && gm) gm->addCoin(gift.coins);
    g.numSpin += gift.spin;
    g.numProtect += gift.protect;
    g.numFireArrow += gift.fire;
    g.numX3 += gift.x3;
    g.numHealing += gift.healing;
    // Without a GameManager the counters are written to the preferences directly, so they outlast
    // the session.
    if (gm) {
        gm->saveData();
        gm->initTool();
    } else {
        g.writePre();
        eng::PlayerPrefs::save();
    }
    reward::playGift();
    reward::setShown(effectSuccess, true);
    eng::Ref<VideoRewardPopup> self = this;
    delayFunction(kEffectSeconds, [self] {
        if (VideoRewardPopup* popup = self.get()) popup->disableEff();
    });
}

void VideoRewardPopup::disableEff() {
    reward::setShown(effectSuccess, false);
}
