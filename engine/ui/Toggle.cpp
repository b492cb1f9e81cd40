/*
 * Keeps one on/off state and brings the check mark graphic, the group and the listeners in line
 * whenever it changes.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace eng {

void Toggle::setIsOn(bool on) {
    set(on, true);
}
void Toggle::setIsOnWithoutNotify(bool on) {
    set(on, false);
}

Graphic* Toggle::graphic() const {
    return graphic_.get();
}

void Toggle::setGraphic(Graphic* g) {
    graphic_ = g;
    updateGraphic();
}

ToggleGroup* Toggle::group() const {
    return group_.get();
}

void Toggle::setGroup(ToggleGroup* group) {
    // Leaves the old group first, so a toggle sits in one group's list at a time.
    if (ToggleGroup* old = group_.get()) old->remove(this);
    group_ = group;
    if (group) {
        group->add(this);
        if (isOn_) group->turnedOn(this);
    }
}

void Toggle::set(bool on, bool notify) {
    // Setting the present value again ends here, so listeners hear real changes only.
    if (on == isOn_) return;
    isOn_ = on;
    // The group switches the others off first, so their listeners run before this toggle's own.
    if (on)
        if (ToggleGroup* g = group_.get()) g->turnedOn(this);
    updateGraphic();
    if (notify) onValueChanged.invoke(isOn_);
}

void Toggle::updateGraphic() {
    if (Graphic* g = graphic_.get()) g->setEnabled(isOn_);
}

void Toggle::onPointerClick(const PointerEventData&) {
    if (!isActiveAndEnabled() || !isInteractable()) return;
    ToggleGroup* g = group_.get();
    if (isOn_ && g && !g->allowSwitchOff()) return;  // a group keeps one toggle on
    setIsOn(!isOn_);
}

void Toggle::onEnable() {
    // The state may differ from the graphic's enabled flag until now, so it is applied again.
    Selectable::onEnable();
    updateGraphic();
}

void Toggle::onDestroy() {
    if (ToggleGroup* g = group_.get()) g->remove(this);
}

}  // namespace eng
