// The win panel's next button, pressed through the pointer as a player would.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/data/DataHolder.h"
#include "tests/game/match/MatchFlowFixture.h"

namespace {

class WinPanelNextTest : public MatchFlowFixture {};

TEST_F(WinPanelNextTest, NextPaysTheNextLevelGrantThenPlaysTheNextMission) {
    loadWith(R"({"missions":[{"enemyInfos":[{"id":1,"_name":"Poacher","level":0,"obstacles":0}]},)"
             R"({"enemyInfos":[{"id":1,"_name":"Poacher","level":0,"obstacles":0}]}]})",
             [] {});
    ASSERT_TRUE(waitForRound());
    killEnemy();
    // The buttons come 6 s after the win; by then the enemy's coins have all been counted.
    step(6.5f);
    ASSERT_TRUE(match->_objBtnGroup->activeSelf());
    const int before = match->coin;
    ASSERT_EQ(DataHolder::Instance()->gameData.missionNum, 1);

    eng::GameObject* next = eng::GameObject::find("BtnNext");
    ASSERT_NE(next, nullptr);
    const eng::Vec2 at = next->getComponent<eng::RectTransform>()->screenRect().center();
    eng::Input::injectPointerDown(at);
    frame();
    eng::Input::injectPointerUp(at);
    frame();

    // No hidden video can play here, so the grant is the 100 alone; saved at once.
    EXPECT_EQ(match->coin, before + 100);
    EXPECT_NE(storedGameData().find("\"coin\":" + std::to_string(before + 100) + ","), std::string::npos);
    ASSERT_TRUE(waitForRound());
    EXPECT_EQ(DataHolder::Instance()->gameData.missionNum, 1) << "the next mission is the one playing";
}

}  // namespace
