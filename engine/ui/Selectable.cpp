/*
 * Picks the look of a pressable widget from its state. Pointer events, enabling and the setters
 * for interactability, target and transition lead to refreshLook(), which combines pressed_ with
 * isInteractable() and lets applyLook() tint the graphic or scale the object.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace eng {

void Selectable::setInteractable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    refreshLook();
}

bool Selectable::isInteractable() const {
    return interactable_ && CanvasGroup::groupInteractable(gameObject());
}

Graphic* Selectable::targetGraphic() const {
    if (Graphic* g = target_.get()) return g;
    return gameObject().getComponent<Graphic>();
}

void Selectable::setTargetGraphic(Graphic* g) {
    // The former graphic is reset here, or it would keep the tint it was last given.
    if (Graphic* old = targetGraphic(); old && old != g) old->setStateTint(Color::white());
    target_ = g;
    refreshLook();
}

void Selectable::setTransition(Transition t) {
    applyLook(false, false);  // undo the old transition's look before the new one applies
    transition_ = t;
    refreshLook();
}

void Selectable::refreshLook() {
    if (!isActiveAndEnabled()) return;
    bool usable = isInteractable();
    applyLook(pressed_ && usable, !usable);
}

void Selectable::applyLook(bool pressedLook, bool disabledLook) {
    if (transition_ == Transition::ColorTint) {
        if (Graphic* g = targetGraphic())
            g->setStateTint(disabledLook ? disabledColor_ : pressedLook ? pressedColor_ : Color::white());
    }
    bool wantScaled = transition_ == Transition::Scale && pressedLook;
    // scaled_ makes repeated calls scale only once; without it 0.92 would become 0.8464 and the
    // saved scale would be lost.
    if (wantScaled && !scaled_) {
        scaleBeforePress_ = transform().localScale();
        Vec3 s = scaleBeforePress_;
        transform().setLocalScale({s.x * pressedScale_, s.y * pressedScale_, s.z});
        scaled_ = true;
    } else if (!wantScaled && scaled_) {
        transform().setLocalScale(scaleBeforePress_);
        scaled_ = false;
    }
}

void Selectable::onPointerDown(const PointerEventData&) {
    // Recorded even when not interactable, so turning interactable on during a hold shows the
    // pressed look.
    pressed_ = true;
    refreshLook();
}

void Selectable::onPointerUp(const PointerEventData&) {
    pressed_ = false;
    refreshLook();
}

void Selectable::onEnable() {
    refreshLook();
}

void Selectable::onDisable() {
    pressed_ = false;
    // Called directly, since refreshLook() does nothing unless the component is active and
    // enabled.
    applyLook(false, false);
}

}  // namespace eng
