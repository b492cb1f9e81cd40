#pragma once
// A check box: a click flips it. In a group at most one toggle is on; a group that does not allow
// switching off keeps the one that is on when it is clicked again.
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class Graphic;
class ToggleGroup;

class Toggle final : public Selectable {
  public:
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);  // notifies when it changes
    void setIsOnWithoutNotify(bool on);

    // The check mark: enabled exactly while the toggle is on.
    Graphic* graphic() const;
    void setGraphic(Graphic* g);
    ToggleGroup* group() const;
    void setGroup(ToggleGroup* group);

    void onPointerClick(const PointerEventData& e) override;
    void onEnable() override;
    void onDestroy() override;

  private:
    friend class ToggleGroup;
    void set(bool on, bool notify);
    void updateGraphic();

    bool isOn_ = false;
    Ref<Graphic> graphic_;
    Ref<ToggleGroup> group_;
};

}  // namespace eng
