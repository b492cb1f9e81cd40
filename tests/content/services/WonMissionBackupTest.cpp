// A won mission sends the records it just saved to the channel's cloud archive, in the real game
// scene over the Android bridge and the desktop simulator.
#include <nlohmann/json.hpp>

#include <string>

#include "engine/core/Resources.h"
#include "game/services/CloudArchive.h"
#include "tests/content/services/RewardFlowBed.h"

namespace {

constexpr int kSetGameArchive = 25;

class WonMissionBackupTest : public RewardFlowBed {
  protected:
    int backups() const {
        int n = 0;
        for (const auto& [code, msg] : sim_->received()) n += code == kSetGameArchive ? 1 : 0;
        return n;
    }
    std::string lastBackup() const {
        std::string last;
        for (const auto& [code, msg] : sim_->received())
            if (code == kSetGameArchive) last = msg;
        return last;
    }
};

TEST_F(WonMissionBackupTest, AWonMissionBacksUpTheRecordsItJustSavedAndALostOneDoesNot) {
    chooseBackend(FlowBackend::Sim);
    const std::string enemy = R"({"enemyInfos":[{"id":1,"_name":"Poacher","level":0,"obstacles":0}]})";
    load([&] {
        eng::Resources::registerText("Data/Missions", R"({"missions":[)" + enemy + "," + enemy + "]}");
    });
    CloudArchive::Instance();  // as the start-up scene leaves it
    ASSERT_TRUE(waitForRound());
    const int before = backups();

    Enemy* e = match->enemyIns.get();
    e->HP_current = 0;
    e->die();
    // The win panel opens after the win's second save.
    ASSERT_TRUE(stepUntil([&] { return match->ui_Controller->gameResult->activeSelf(); }, 6.f));
    ASSERT_EQ(backups(), before + 1);
    const std::string sent = lastBackup();
    EXPECT_EQ(sent, std::string(CloudArchive::kArchiveId) + "_" + CloudArchive::MakeArchive())
        << "what the store holds after the win";
    const auto archive = nlohmann::json::parse(sent.substr(sent.find('_') + 1));
    const auto game = nlohmann::json::parse(archive["records"]["GameData"].get<std::string>());
    EXPECT_EQ(game["missionNum"], 1) << "the next mission is unlocked in the backup";
    EXPECT_EQ(game["coin"], holder->gameData.coin);

    // The next mission lost: nothing new to keep.
    match->ui_Controller->onClickPlay();
    ASSERT_TRUE(waitForRound());
    match->enemyIns->rateHit = -1;
    hero->HP_current = 0;
    hero->die();
    step(4.f);
    EXPECT_EQ(backups(), before + 1);
}

}  // namespace
