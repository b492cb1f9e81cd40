/*
 * Ends each showing with a result: closing goes to SDKManager, while destruction during a showing
 * sends "0" to the OnRewardVideo slot.
 */
#include "game/services/UiCanvas_RewardVideo.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/services/SDKManager.h"
#include "game/services/U8SDKInterface.h"

void UiCanvas_RewardVideo::onClosed() {
    SDKManager::Instance().RewardVideoCallBack();
}

void UiCanvas_RewardVideo::onDestroy() {
    // Worked out before the base clean-up; HasInstance avoids building a back-end just to report.
    const bool abandoned = isShown() && !eng::Engine::get().tearingDown() && U8SDKInterface::HasInstance();
    UiCanvas_Placeholder::onDestroy();
    if (!abandoned) return;
    QC_LOG_WARN("The reward placeholder went away while it showed; the video counts as not watched");
    U8SDKInterface::call(U8SDKInterface::Instance().OnRewardVideo, std::string("0"));
}
