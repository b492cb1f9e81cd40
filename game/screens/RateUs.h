#pragma once
// The rate-us prompt: rating opens the store page and is remembered ("click_rate").
#include <string_view>

#include "engine/core/Behaviour.h"

class RateUs : public eng::Behaviour {
  public:
    static constexpr std::string_view kClickRate = "click_rate";
    static constexpr std::string_view kStoreLink = "market://details?id=";
    static constexpr std::string_view kPackageId = "com.quiverclash.game";

    void btn_rate();
    void btn_cancel();
};
