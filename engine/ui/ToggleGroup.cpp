/*
 * Holds references to its toggles and, when one reports that it went on, switches the others off
 * with notification.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace eng {

void ToggleGroup::add(Toggle* t) {
    if (std::find(toggles_.begin(), toggles_.end(), Ref<Toggle>(t)) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::remove(Toggle* t) {
    Ref<Toggle> r(t);
    // Also sweeps out references that have become empty.
    std::erase_if(toggles_, [&](const Ref<Toggle>& x) { return x == r || !x; });
}

void ToggleGroup::turnedOn(Toggle* on) {
    // Walks by index because set() runs listeners, which may change the list.
    for (size_t i = 0; i < toggles_.size(); ++i) {
        Toggle* t = toggles_[i].get();
        if (t && t != on && t->isOn()) t->set(false, true);
    }
}

bool ToggleGroup::anyTogglesOn() const {
    return activeToggle() != nullptr;
}

Toggle* ToggleGroup::activeToggle() const {
    for (const auto& r : toggles_)
        if (Toggle* t = r.get(); t && t->isOn()) return t;
    return nullptr;
}

// Ignores allowSwitchOff_, which restrains clicks only.
void ToggleGroup::setAllTogglesOff() {
    for (size_t i = 0; i < toggles_.size(); ++i)
        if (Toggle* t = toggles_[i].get()) t->set(false, true);
}

}  // namespace eng
