#include "game/screens/MyMenuPanel.h"

#include "game/data/GameTool.h"
#include "game/services/SDKManager.h"

void MyMenuPanel::onEnable() {
    // A special reward panel asks for its own ads this once.
    if (GameTool::IsShowSpecialRewardPanel) {
        GameTool::IsShowSpecialRewardPanel = false;
        return;
    }
    SDKManager& sdk = SDKManager::Instance();
    sdk.ShowBanner("0");
    // Straight back from a play or replay press: no interstitial in the player's way.
    if (GameTool::IsAutoStart)
        GameTool::IsAutoStart = false;
    else
        sdk.ShowInters();
    sdk.ShowFloatIcon(0.7f, 0.15f);
}
