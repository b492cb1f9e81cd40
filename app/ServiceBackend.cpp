/*
 * Maps the chosen back-end name to the one U8SDKInterface uses and, for the simulator, first
 * builds its settings from the options. It reads the persistent data path, so that must be set
 * before the call, as run does.
 */
#include "app/ServiceBackend.h"

#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "game/services/ChannelSimulator.h"
#include "game/services/NativeActivity.h"
#include "game/services/U8SDKInterface.h"

namespace app {

void chooseServiceBackend(const Options& opt) {
    using Backend = U8SDKInterface::Backend;
    if (opt.backend == "sim") {
        ChannelSimulator::Settings s;
        s.adsAvailable = opt.simAds;
        // Any value other than "offline" or "mobile" counts as wifi.
        s.network = opt.simNetwork == "offline"  ? eng::NetworkReachability::NotReachable
                    : opt.simNetwork == "mobile" ? eng::NetworkReachability::ReachableViaCarrierDataNetwork
                                                 : eng::NetworkReachability::ReachableViaLocalAreaNetwork;
        s.videoOutcome = opt.simVideo;
        s.videoSeconds = opt.simVideoSeconds;
        s.loginSucceeds = opt.simLogin;
        // Beside the store, so deleting the store alone is a reinstall that finds its cloud archive.
        if (!eng::Application::persistentDataPath().empty())
            s.archiveFile = eng::Application::persistentDataPath() / "channel-archive.json";
        // Published before the Android back-end is selected, so the simulator is already the
        // current activity when the switch happens.
        NativeActivity::setCurrent(std::make_shared<ChannelSimulator>(std::move(s)));
        U8SDKInterface::UseBackend(Backend::Android);
    } else if (opt.backend == "noad") {
        U8SDKInterface::UseBackend(Backend::NoAd);
    } else if (opt.backend == "ios") {
        U8SDKInterface::UseBackend(Backend::Ios);
    } else {
        // Takes "test" and also any name not matched above.
        U8SDKInterface::UseBackend(Backend::Test);
    }
    QC_LOG_INFO("Channel back-end: {}", opt.backend);
}

}  // namespace app
