/*
 * Fills the defaults with a new JSON object, so a repeated call drops earlier contents and gives
 * the same entries.
 */
#include "game/services/E_FireBaseRemoteConfig.h"

void E_FireBaseRemoteConfig::InitializeFirebase() {
    defaults_ = nlohmann::ordered_json::object();
    defaults_["config_test_string"] = "default local string";
    defaults_["config_test_int"] = 1;
    defaults_["config_test_float"] = 1.0;
    defaults_["config_test_bool"] = false;
}
