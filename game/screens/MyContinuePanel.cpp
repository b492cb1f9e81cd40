/*
 * Requests the big native ad and the float icon on each enable.
 */
#include "game/screens/MyContinuePanel.h"

#include "game/services/SDKManager.h"

void MyContinuePanel::onEnable() {
    SDKManager& sdk = SDKManager::Instance();
    sdk.ShowBigNative();
    sdk.ShowFloatIcon(0.7f, 0.3f);
}
