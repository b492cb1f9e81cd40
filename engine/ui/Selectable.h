#pragma once
// Base of the pressable widgets. A non-interactable selectable (or one under a non-interactable
// canvas group) still takes its presses, so nothing behind it is pressed, but ignores them.
// The pressed look (a tint of the target graphic or a scale of the object) shows while held.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace eng {

class Graphic;

class Selectable : public Behaviour, public PointerHandler {
  public:
    enum class Transition : uint8_t { None, ColorTint, Scale };

    bool interactable() const { return interactable_; }
    void setInteractable(bool on);
    // The own flag and every canvas group above.
    bool isInteractable() const;

    // The graphic that shows the state; the Graphic on the same object when unset.
    Graphic* targetGraphic() const;
    void setTargetGraphic(Graphic* g);

    Transition transition() const { return transition_; }
    void setTransition(Transition t);
    Color pressedColor() const { return pressedColor_; }
    void setPressedColor(Color c) { pressedColor_ = c; }
    Color disabledColor() const { return disabledColor_; }
    void setDisabledColor(Color c) { disabledColor_ = c; }
    float pressedScale() const { return pressedScale_; }
    void setPressedScale(float s) { pressedScale_ = s; }

    // Held down by the pointer right now.
    bool isPressed() const { return pressed_; }
    // Re-applies the look after something it depends on changed (a canvas group).
    void refreshLook();

    bool handlesPointer() const override { return isActiveAndEnabled(); }
    void onPointerDown(const PointerEventData& e) override;
    void onPointerUp(const PointerEventData& e) override;

    void onEnable() override;
    void onDisable() override;

  protected:
    Selectable() = default;

  private:
    void applyLook(bool pressedLook, bool disabledLook);

    bool interactable_ = true;
    bool pressed_ = false;
    Transition transition_ = Transition::ColorTint;
    Color pressedColor_{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor_{0.78f, 0.78f, 0.78f, 0.5f};
    float pressedScale_ = 0.92f;
    Ref<Graphic> target_;
    bool scaled_ = false;
    Vec3 scaleBeforePress_{1, 1, 1};
};

}  // namespace eng
