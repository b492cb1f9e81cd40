/*
 * Runs a Monday-to-Sunday gift calendar whose seven entries live in the data holder, each with a
 * state and a date. start calls init, which brings the stored week up to date with the clock, and
 * then sets the red dot from the result. A day is claimed either directly or through a rewarded
 * video; both paths mark it Done, pay through onGetGift, and refresh the cell and the dot. Slot 0
 * is Monday throughout, while the clock counts weekdays from Sunday.
 */
#include "game/screens/DailyGift.h"

#include <array>
#include <string_view>

#include "engine/core/FindObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/DataHolder.h"
#include "game/data/GameTool.h"
#include "game/match/GameManager.h"
#include "game/screens/CellDailyGift.h"
#include "game/screens/DailyGiftRedNode.h"
#include "game/screens/RewardHelpers.h"
#include "game/services/SDKManager.h"

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's civil algorithms).
int64_t daysFromCivil(int y, int m, int d) {
    // Years are counted from March, so a leap day falls at the end of its year and the month
    // formula needs no special case. 1970-01-01 becomes year 1969, era 4, year 369 of the era, day
    // 306, and the sum comes to 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    // Integer division truncates towards zero, so a negative count is shifted first to round down
    // to the right era.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // mp counts months from March, so 10 and 11 are January and February, which belong to the
    // following calendar year; hence the 1 added to y below.
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

constexpr std::array<std::string_view, 7> kDayNamesFromSunday = {"sunday",   "monday", "tuesday", "wednesday",
                                                                 "thursday", "friday", "saturday"};

bool validState(TypeOfDaily t) {
    return t == TypeOfDaily::Wait || t == TypeOfDaily::Done || t == TypeOfDaily::Miss ||
           t == TypeOfDaily::Get;
}

}  // namespace

// Goes through a day count so that month ends and leap years come out right: 31 January plus 1
// gives 1 February. The time of day is carried over.
eng::LocalDateTime DailyGift::addDays(const eng::LocalDateTime& date, int days) {
    int y = 0, m = 0, d = 0;
    civilFromDays(daysFromCivil(date.year, date.month, date.day) + days, y, m, d);
    return eng::Clock::fromDate(y, m, d, date.hour, date.minute, date.second);
}

bool DailyGift::giftWaiting(const DailyGiftData& data, const eng::LocalDateTime& now) {
    if (data.giftDays.size() != static_cast<size_t>(kDays)) return true;  // rebuilt at the next opening
    // Shifts Sunday-first to Monday-first: Sunday 0 becomes 6, Monday 1 becomes 0.
    const int today = (now.weekday + 6) % 7;
    const GiftDay& t = data.giftDays[today];
    const bool claimedToday =
        t.typeOfDaily == TypeOfDaily::Done && t.day == now.day && t.month == now.month && t.year == now.year;
    // The stored state may be older than today, so anything but a claim dated today counts as
    // waiting: init would turn that slot into Get.
    if (!claimedToday) return true;
    for (const GiftDay& g : data.giftDays)
        if (g.typeOfDaily == TypeOfDaily::Get) return true;
    return false;
}

void DailyGift::awake() {
    static constexpr std::array<std::string_view, 7> kFromMonday = {
        "monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"};
    // Must be filled before start calls init; with an empty map weekdayIndex would answer 0,
    // Monday, for every date.
    for (int i = 0; i < kDays; ++i) indexDayOfWeek.emplace(std::string(kFromMonday[i]), i);
    if (!dataHolder) dataHolder = DataHolder::Instance();
    if (!gameManager) gameManager = reward::findGameManager();
}

void DailyGift::start() {
    // The menu's dot is this calendar's dot, so a claim hides it at once.
    if (!redNode)
        if (DailyGiftRedNode* menuDot = eng::findObjectOfType<DailyGiftRedNode>(true))
            redNode = menuDot->redNode;
    init();
    rednodeActive();
}

void DailyGift::onShowPopup() {
    PopupBase::onShowPopup();
    SDKManager& sdk = SDKManager::Instance();
    sdk.ShowBanner("0");
    sdk.ShowInters();
}

void DailyGift::onHidePopup() {
    SDKManager& sdk = SDKManager::Instance();
    sdk.ShowBanner("0");
    sdk.ShowInters();
}

int DailyGift::weekdayIndex(const eng::LocalDateTime& date) const {
    const int w = date.weekday >= 0 && date.weekday < 7 ? date.weekday : 0;
    auto it = indexDayOfWeek.find(kDayNamesFromSunday[w]);
    return it != indexDayOfWeek.end() ? it->second : 0;
}

// Tells only whether some slot holds this date, not which one, so init checks today's own slot as
// well.
bool DailyGift::getIndexDay(const eng::LocalDateTime& date) const {
    const DataHolder* holder = dataHolder.get();
    if (!holder) return false;
    for (const GiftDay& g : holder->dailyGiftData.giftDays)
        if (g.day == date.day && g.month == date.month && g.year == date.year) return true;
    return false;
}

void DailyGift::init() {
    DataHolder* holder = dataHolder.get();
    if (!holder) return;
    std::vector<GiftDay>& days = holder->dailyGiftData.giftDays;
    // The code below indexes all seven slots, so the size is settled first.
    if (days.size() != kDays) {
        QC_LOG_WARN("DailyGiftData holds {} days instead of 7; the week is rebuilt", days.size());
        days.assign(kDays, GiftDay{});
    }
    // CellDailyGift's switch has no default, so an unknown stored state has to be replaced before
    // it reaches a cell.
    for (GiftDay& g : days)
        if (!validState(g.typeOfDaily)) {
            QC_LOG_WARN("DailyGiftData holds an unknown day state {}; read as Wait",
                        static_cast<int>(g.typeOfDaily));
            g.typeOfDaily = TypeOfDaily::Wait;
        }

    const eng::LocalDateTime now = eng::Clock::now();
    const int d = weekdayIndex(now);
    const bool sameWeek = getIndexDay(now);
    // Today's entry must also be today's weekday slot: a date left in another slot means another week.
    const bool todayInItsSlot =
        sameWeek && days[d].day == now.day && days[d].month == now.month && days[d].year == now.year;
    // A new week: every slot is redated around today. On a Wednesday d is 2, so slot 0 gets the
    // date two days back and becomes Miss, while slot 6 gets the date four days ahead and becomes
    // Wait.
    if (!todayInItsSlot) {
        for (int i = 0; i < kDays; ++i) {
            if (i == d) continue;
            const eng::LocalDateTime at = addDays(now, i - d);
            days[i] = GiftDay{i < d ? TypeOfDaily::Miss : TypeOfDaily::Wait, at.day, at.month, at.year};
        }
        days[d].typeOfDaily = TypeOfDaily::Get;
    } else {
        // Same week: only Wait turns into Miss. An earlier day already in Get keeps it, so a gift
        // offered on Tuesday and not taken can still be claimed on Wednesday.
        for (int i = 0; i < d; ++i)
            if (days[i].typeOfDaily == TypeOfDaily::Wait) days[i].typeOfDaily = TypeOfDaily::Miss;
        // A claimed day stays Done, so reopening the calendar does not offer the gift twice.
        if (days[d].typeOfDaily != TypeOfDaily::Done) days[d].typeOfDaily = TypeOfDaily::Get;
    }
    // The rebuild loop skips today's slot, so its date is written here; the next init needs it to
    // recognise the week.
    days[d].day = now.day;
    days[d].month = now.month;
    days[d].year = now.year;
    holder->dailyGiftData.writePre();
    eng::PlayerPrefs::save();
    showCells();
}

void DailyGift::showCells() {
    DataHolder* holder = dataHolder.get();
    if (!holder) return;
    for (int i = 0; i < kDays; ++i)
        if (CellDailyGift* cell = cellDailyGifts[i].get())
            cell->onShow(holder->dailyGiftData.giftDays[i].typeOfDaily);
}

bool DailyGift::activeRedNode() const {
    const DataHolder* holder = dataHolder.get();
    if (!holder) return false;
    for (const GiftDay& g : holder->dailyGiftData.giftDays)
        if (g.typeOfDaily == TypeOfDaily::Get) return true;
    return false;
}

void DailyGift::rednodeActive() {
    reward::setShown(redNode, activeRedNode());
}

void DailyGift::btn_getGift(int index) {
    reward::playClick();
    DataHolder* holder = dataHolder.get();
    if (!holder || index < 0 || index >= kDays ||
        holder->dailyGiftData.giftDays.size() != static_cast<size_t>(kDays))
        return;
    GiftDay& day = holder->dailyGiftData.giftDays[index];
    // Only Get can be claimed here; a missed day goes through btn_watchVideo.
    if (day.typeOfDaily != TypeOfDaily::Get) return;
    // Marked before paying, because onGetGift stores the calendar; the other way round the saved
    // day would still read Get.
    day.typeOfDaily = TypeOfDaily::Done;
    onGetGift(index);
    if (CellDailyGift* cell = cellDailyGifts[index].get()) cell->onShow(TypeOfDaily::Done);
    rednodeActive();
}

void DailyGift::btn_watchVideo(int index) {
    reward::playClick();
    if (index < 0 || index >= kDays) return;
    // One request at a time. The flag is cleared by either callback, or at once when the request
    // is not accepted, so the button cannot stay blocked after an answer.
    if (videoPending_) {
        QC_LOG_INFO("DailyGift: a video is already on its way; the second request is ignored");
        return;
    }
    videoPending_ = true;
    eng::Ref<DailyGift> self = this;
    const bool asked = SDKManager::Instance().ShowReward(
        [self, index] {
            DailyGift* gift = self.get();
            if (!gift) {
                QC_LOG_WARN("DailyGift: a video finished after the calendar was gone; the day stays missed");
                GameTool::AddTotalVidoeCount();
                return;
            }
            gift->videoPending_ = false;
            gift->TmpIndex = index;
            gift->onVideoSuccess(gift->TmpIndex);
            GameTool::AddTotalVidoeCount();
        },
        [self] {
            if (DailyGift* gift = self.get()) gift->videoPending_ = false;
        });
    if (!asked) videoPending_ = false;  // nothing will answer: the next press may ask again
}

void DailyGift::onVideoSuccess(int index) {
    DataHolder* holder = dataHolder.get();
    if (!holder || holder->dailyGiftData.giftDays.size() != static_cast<size_t>(kDays)) return;
    GiftDay& day = holder->dailyGiftData.giftDays[index];
    // The day may have been claimed while the video ran, so the state is checked again before
    // anything is granted.
    if (day.typeOfDaily == TypeOfDaily::Done) {
        QC_LOG_WARN("DailyGift: day {} was already claimed; the video grants nothing more", index);
        return;
    }
    day.typeOfDaily = TypeOfDaily::Done;
    onGetGift(index);
    if (CellDailyGift* cell = cellDailyGifts[index].get()) cell->onShow(TypeOfDaily::Done);
    rednodeActive();
    holder->gameData.numWatchVideo += 1;
    // onGetGift has already saved, but the video counter grew after that, so a second save is
    // needed.
    if (GameManager* gm = gameManager.get()) gm->saveData();
}

// Callers make sure index is 0 to 6; it is not checked again here.
void DailyGift::onGetGift(int index) {
    DataHolder* holder = dataHolder.get();
    if (!holder) return;
    GameData& g = holder->gameData;
    GameManager* gm = gameManager.get();
    static constexpr int kCoins[kDays] = {50, 75, 0, 125, 150, 0, 0};
    static constexpr const char* kTexts[kDays] = {"50", "75", "x1", "125", "150", "x2", "x2"};
    const eng::SpritePtr* picture = &spr_coin;
    // A zero in kCoins marks a day that pays something else: index 2 gives one fire arrow, 5 two
    // protects and 6 two spins. Index 3 pays 125 coins and shows "125". kTexts is a separate
    // table, so amounts changed here must be changed there too.
    if (kCoins[index] > 0) {
        if (gm) gm->addCoin(kCoins[index]);
    } else if (index == 2) {
        g.numFireArrow += 1;
        picture = &spr_arrowFire;
    } else if (index == 5) {
        g.numProtect += 2;
        picture = &spr_protect;
    } else {
        g.numSpin += 2;
        picture = &spr_spin;
    }
    // Picture and text go in before the panel is shown; a CoinFlyUp watching this picture compares
    // its sprite the moment it is enabled.
    if (eng::Image* img = img_gift.get()) img->setSprite(*picture);
    if (eng::Text* t = txt_gift.get()) t->setText(kTexts[index]);
    reward::setShown(resultPanel, true);
    if (gm)
        gm->saveData();
    else
        g.writePre();
    holder->dailyGiftData.writePre();
    eng::PlayerPrefs::save();
}
