/*
 * Owns the single back-end: builds it on first access and keeps it until UseBackend discards it. A
 * back-end takes its result slots with it, so handlers have to be assigned again after a switch.
 */
#include "game/services/U8SDKInterface.h"

#include "engine/core/Log.h"
#include "game/data/Version.h"
#include "game/services/SDKInterfaceAndroid.h"
#include "game/services/SDKInterfaceDefault.h"
#include "game/services/SDKInterfaceIOS.h"
#include "game/services/SDKInterfaceNoAd.h"

U8SDKInterface& U8SDKInterface::Instance() {
    if (!_instance) {
        // An explicit choice wins over the build type, even on a test build.
        Backend backend = chosen_.value_or(Version::IsTest() ? Backend::Test : Backend::Android);
        switch (backend) {
            case Backend::Test:
                _instance = std::make_unique<SDKInterfaceDefault>();
                break;
            case Backend::NoAd:
                _instance = std::make_unique<SDKInterfaceNoAd>();
                break;
            case Backend::Ios:
                _instance = std::make_unique<SDKInterfaceIOS>();
                break;
            case Backend::Android:
                _instance = std::make_unique<SDKInterfaceAndroid>();
                break;
        }
    }
    return *_instance;
}

void U8SDKInterface::UseBackend(std::optional<Backend> backend) {
    chosen_ = backend;
    _instance.reset();
}

std::optional<U8SDKInterface::Backend> U8SDKInterface::ChosenBackend() {
    return chosen_;
}

// Lets callers ask without building a back-end, as Instance() would.
bool U8SDKInterface::HasInstance() {
    return _instance != nullptr;
}
