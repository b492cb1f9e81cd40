#include "game/services/UiCanvas_RewardVideo.h"

#include "game/services/SDKManager.h"

void UiCanvas_RewardVideo::onClosed() {
    SDKManager::Instance().RewardVideoCallBack();
}
