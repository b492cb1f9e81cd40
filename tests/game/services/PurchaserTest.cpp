/*
 * Checks what Purchaser grants, saves and reports, with an activity that records requests. The
 * fixture builds the data holder, an inactive effect object and the purchaser in one scope, runs a
 * frame and then notes the starting amounts, so tests compare gains and not totals. The first
 * starter pack is granted at once, later ones wait for the video result passed in through deliver,
 * and the priced products end at a store that is not initialized. Saved amounts are read back from
 * PlayerPrefs into a separate record.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ServiceTestBed.h"
#include "game/data/DataHolder.h"
#include "game/framework/EventManager.h"
#include "game/services/FireBaseAnalyticControl.h"
#include "game/services/Purchaser.h"
#include "support/LogCapture.h"

namespace {

// Listens from construction to destruction, so a counter has to exist before the purchase whose
// events it should see.
class EventCounter final : public IClientEventListener {
  public:
    explicit EventCounter(ClientEventType type) : type_(type) {
        EventManager::Instance().RegisterClientEventListener(type, this);
    }
    ~EventCounter() override {
        if (EventManager::HasInstance()) EventManager::Instance().UnRegisterClientEventListener(type_, this);
    }
    void OnClientEventHandler(ClientEventType, ClientEventParams) override { ++count; }
    int count = 0;

  private:
    ClientEventType type_;
};

class PurchaserTest : public ServiceTestBed {
  protected:
    void SetUp() override {
        ServiceTestBed::SetUp();
        activity = &useRecordingActivity();
        // The report count is shared between tests, and one of them compares it with exact numbers
        // from 1 upwards.
        FireBaseAnalyticControl::ResetReports();
        {
            eng::BuildScope build;
            eng::GameObject::create("DataHolder")->addComponent<DataHolder>();
            channel(ChannelType::XiaoMi);
            effect = eng::GameObject::create("effectBuySuccess");
            // Inactive from the start, so an active effect later can be put down to the purchase.
            effect->setActive(false);
            purchaser = eng::GameObject::create("Purchaser")->addComponent<Purchaser>();
            purchaser->effectBuySuccess = effect;
        }
        // The components get a frame to start before the amounts are noted; otherwise a change
        // made during start-up would look like a gain.
        frame();
        data = &DataHolder::Instance()->gameData;
        start = {data->coin, data->numSpin, data->numProtect, data->numFireArrow};
    }
    // Order is coins, spins, protects, fire arrows, matching start. One starter pack reads as
    // {500, 2, 1, 1}.
    std::vector<int> gained() const {
        return {data->coin - start[0], data->numSpin - start[1], data->numProtect - start[2],
                data->numFireArrow - start[3]};
    }
    // What the store holds for the record, so the grant is known to be saved.
    std::unique_ptr<GameData> stored() const {
        auto copy = std::make_unique<GameData>();
        // The text is parsed into a fresh record, so a grant that was made in memory but not
        // written would show as a difference.
        copy->overwriteFromText(eng::PlayerPrefs::getString(data->namePre, ""), nullptr);
        return copy;
    }

    RecordingActivity* activity = nullptr;
    eng::GameObject* effect = nullptr;
    Purchaser* purchaser = nullptr;
    GameData* data = nullptr;
    std::vector<int> start;
};

TEST_F(PurchaserTest, TheFirstStarterPackIsFreeAndClosesItsPanelThreeSecondsLater) {
    EventCounter hideButton(ClientEventType::HiddenClaimBtn),
        closePanel(ClientEventType::HiddenStarterPanckagePanel);
    LogCapture log;
    // Noted beforehand because the total need not begin at 0. The free claim raises it by one
    // although no video is requested.
    const int videos = GameTool::GetTotalVideoCount();
    purchaser->BuykProduct_starterPack();
    EXPECT_EQ(hideButton.count, 1);
    EXPECT_TRUE(activity->sent.empty()) << "no video for the free claim";
    EXPECT_EQ(gained(), (std::vector<int>{500, 2, 1, 1}));
    EXPECT_EQ(stored()->coin, data->coin) << "saved at once";
    EXPECT_TRUE(GameTool::GetStarPackage());
    EXPECT_EQ(GameTool::GetTotalVideoCount(), videos + 1);
    EXPECT_TRUE(log.contains("购买礼包成功"));
    EXPECT_TRUE(effect->activeSelf());
    // 2.9 s is just short of the three-second delay and 0.2 s more passes it, at 3.1 s. The effect
    // goes off by the same moment.
    run(2.9f);
    EXPECT_EQ(closePanel.count, 0);
    run(0.2f);
    EXPECT_EQ(closePanel.count, 1);
    EXPECT_FALSE(effect->activeSelf());
}

TEST_F(PurchaserTest, LaterStarterPacksCostAVideoAndAFailedVideoGrantsNothing) {
    // Marks the free pack as already taken, which sends the purchase down the video path.
    GameTool::SetStarPackage();
    purchaser->BuykProduct_starterPack();
    ASSERT_EQ(activity->sent.size(), 1u);
    EXPECT_EQ(activity->sent[0].first, 5) << "a rewarded video is requested";
    // Message 7 carries the video result: "0" is a failure and grants nothing, "1" grants the
    // pack. The failed attempt must not block the next purchase.
    deliver(7, "0");
    EXPECT_EQ(gained(), (std::vector<int>{0, 0, 0, 0}));

    purchaser->BuykProduct_starterPack();
    deliver(7, "1");
    EXPECT_EQ(gained(), (std::vector<int>{500, 2, 1, 1}));
    EXPECT_EQ(stored()->numSpin, data->numSpin);
    EXPECT_EQ(eng::Time::timeScale(), 1.f);
}

TEST_F(PurchaserTest, PaidProductsStopAtALogLineAndOneReportEach) {
    struct Case {
        std::function<void()> buy;
        const char* id;
    };
    const std::vector<Case> cases = {{[&] { purchaser->BuykProduct_099(); }, "quiverclash.099"},
                                     {[&] { purchaser->BuykProduct_299(); }, "quiverclash.299"},
                                     {[&] { purchaser->BuykProduct_499(); }, "quiverclash.499"},
                                     {[&] { purchaser->BuykProduct_999(); }, "quiverclash.999"},
                                     {[&] { purchaser->BuykProduct_1999(); }, "quiverclash.1999"},
                                     {[&] { purchaser->BuykProduct_4999(); }, "quiverclash.4999"}};
    int reports = 0;
    for (const Case& c : cases) {
        // A new capture for each product keeps the expected count at 1, while the report count
        // runs on from 1 to 6.
        LogCapture log;
        c.buy();
        EXPECT_EQ(log.count("BuyProductID FAIL. Not initialized."), 1) << c.id;
        EXPECT_EQ(FireBaseAnalyticControl::ClickBuyIAPCount(), ++reports) << c.id;
        EXPECT_EQ(FireBaseAnalyticControl::LastClickBuyIAP(), c.id);
    }
    EXPECT_EQ(gained(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_TRUE(activity->sent.empty());
    EXPECT_FALSE(purchaser->IsInitialized());
    EXPECT_EQ(Purchaser::kProduct_StarterPack, "quiverclash.pack");
    LogCapture log;
    purchaser->RestorePurchases();
    EXPECT_TRUE(log.contains("RestorePurchases FAIL. Not initialized."));
}

TEST_F(PurchaserTest, BoughtCoinsAreCreditedAndSaved) {
    // Called directly, without a store: the amount is added to the coins and has to be saved in
    // the same call.
    purchaser->purchaserSuccess(120);
    EXPECT_EQ(gained()[0], 120);
    EXPECT_EQ(stored()->coin, data->coin);
}

}  // namespace
