/*
 * Startup hook that only writes a log line and contacts nothing.
 */
#include "game/services/AppsFlyerManager.h"

#include "engine/core/Log.h"

void AppsFlyerManager::InitAppsFlyer() {
    QC_LOG_INFO("init AppsFlyer complete");
}
