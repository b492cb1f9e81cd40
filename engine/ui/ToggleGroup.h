#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {

class Toggle;

class ToggleGroup final : public Behaviour {
  public:
    bool allowSwitchOff() const { return allowSwitchOff_; }
    void setAllowSwitchOff(bool on) { allowSwitchOff_ = on; }
    bool anyTogglesOn() const;
    Toggle* activeToggle() const;
    void setAllTogglesOff();

  private:
    friend class Toggle;
    void add(Toggle* t);
    void remove(Toggle* t);
    // t was switched on: every other toggle of the group goes off.
    void turnedOn(Toggle* t);

    bool allowSwitchOff_ = false;
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace eng
