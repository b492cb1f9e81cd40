#pragma once
// The remote-configuration component: it knows its local defaults and fetches nothing.
#include <nlohmann/json.hpp>

#include "engine/core/Behaviour.h"

class E_FireBaseRemoteConfig final : public eng::Behaviour {
  public:
    void InitializeFirebase();
    void FetchFireBase() {}
    void ShowData() {}
    const nlohmann::ordered_json& Defaults() const { return defaults_; }

  private:
    nlohmann::ordered_json defaults_;
};
