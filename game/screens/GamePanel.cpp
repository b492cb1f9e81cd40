/*
 * Requests a banner on each enable, but only when Version::IsDouYin() holds.
 */
#include "game/screens/GamePanel.h"

#include "game/data/Version.h"
#include "game/services/SDKManager.h"

void GamePanel::onEnable() {
    if (Version::IsDouYin()) SDKManager::Instance().ShowBanner("0");
}
