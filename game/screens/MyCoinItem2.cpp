/*
 * Pays one coin gift when the lifetime video total reaches Max. ShowObject picks one of three
 * faces from two stored facts, the total and the claimed mark for Id: the progress, the claim
 * button, or the button of a claimed gift. A claim pays, saves, sets the mark and redraws; the
 * total itself is not spent.
 */
#include "game/screens/MyCoinItem2.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/GameTool.h"
#include "game/match/GameManager.h"
#include "game/screens/RewardHelpers.h"

void MyCoinItem2::start() {
    if (!gameManager) gameManager = reward::findGameManager();
    eng::Ref<MyCoinItem2> self = this;
    if (eng::Button* b = BtnCliam.get())
        b->onClick.addListener([self] {
            if (MyCoinItem2* item = self.get()) item->OnClickClaimBtn();
        });
    if (eng::Button* b = BtnInviable.get())
        b->onClick.addListener([self] {
            if (MyCoinItem2* item = self.get()) item->OnClickInviableBtn();
        });
    ShowObject();
}

void MyCoinItem2::onEnable() {
    ShowObject();
}

// With Max at 10, a total of 7 shows the tip and "[7/10]"; at 10 or more both hide, and the
// claimed mark chooses between the two buttons.
void MyCoinItem2::ShowObject() {
    const int v = GameTool::GetTotalVideoCount();
    const bool waiting = v < Max;
    reward::setShown(ObjTip, waiting);
    if (eng::Text* t = TxtCount.get()) {
        if (waiting) t->setText("[" + std::to_string(v) + "/" + std::to_string(Max) + "]");
        t->gameObject().setActive(waiting);
    }
    const bool claimed = GameTool::IsGetVideoReward(Id);
    if (eng::Button* b = BtnCliam.get()) b->gameObject().setActive(!waiting && !claimed);
    if (eng::Button* b = BtnInviable.get()) b->gameObject().setActive(!waiting && claimed);
}

void MyCoinItem2::OnClickClaimBtn() {
    reward::playClick();
    // The card may show an older state, so both stored values are read again at the press.
    if (GameTool::IsGetVideoReward(Id) || GameTool::GetTotalVideoCount() < Max) {
        QC_LOG_INFO("Video gift {} is not claimable; the press is ignored", Id);
        ShowObject();
        return;
    }
    GameManager* gm = gameManager.get();
    if (!gm) {
        QC_LOG_ERROR("Video gift {}: no match controller to pay through; it stays unclaimed", Id);
        return;
    }
    gm->addCoin(RewardCount);
    gm->saveData();
    GameTool::SetGetVideoReward(Id);
    reward::playGift();
    ShowObject();
}

void MyCoinItem2::OnClickInviableBtn() {
    reward::playClick();
}
