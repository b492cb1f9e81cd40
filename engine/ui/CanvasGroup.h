#pragma once
// Fades and locks a panel and everything below it. Alphas multiply down the hierarchy; a group that
// does not block raycasts lets presses through its whole subtree; a non-interactable group makes
// the selectables below it ignore presses (they still take them, so nothing behind is pressed).
#include "engine/core/Behaviour.h"

namespace eng {

class GameObject;

class CanvasGroup final : public Behaviour {
  public:
    float alpha() const { return alpha_; }
    void setAlpha(float a);
    bool interactable() const { return interactable_; }
    void setInteractable(bool on);
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void setBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
    // Groups above this one are not applied.
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void setIgnoreParentGroups(bool on) { ignoreParentGroups_ = on; }

    // Products over the active groups at and above the object.
    static float groupAlpha(const GameObject& go);
    static bool groupInteractable(const GameObject& go);
    static bool groupBlocksRaycasts(const GameObject& go);

    void onEnable() override;
    void onDisable() override;

  private:
    void refreshSelectables();

    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace eng
