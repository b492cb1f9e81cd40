#pragma once
// A menu button that reports its clicks to analytics by the name of its object: the first rule the
// name contains decides the event ("StartGame_Bt" anywhere in it sends "MainUI_Start_Click"); a name
// no rule matches sends nothing.
#include <string_view>

#include "engine/core/Behaviour.h"

class GameButtons final : public eng::Behaviour {
  public:
    // The event for an object name, or empty when none applies.
    static std::string_view EventNameFor(std::string_view objectName);

    void awake() override;
    void OnClick();
};
