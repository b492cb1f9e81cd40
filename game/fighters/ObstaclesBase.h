#pragma once
// Base of the obstacles that stand between the fighters for one round (the plank, the rope and the
// saw). Each sits on a child of its root object; the match moves and shows the root, and removes the
// obstacle at the start of the next round through onDisbleObj.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/coroutine/Coroutine.h"
#include "game/data/E_Behaviour.h"

namespace eng {
class Collider2D;
class GameObject;
class SpriteRenderer;
}  // namespace eng
class Arrow;

class ObstaclesBase : public E_Behaviour {
  public:
    // How long the break-up effect shows before the root object is hidden.
    static constexpr float kRemoveTime = 1.f;

    ObstaclesBase();

    // Removes the obstacle with its break-up effect; nothing in the base.
    virtual void onDisbleObj() {}

    bool removing() const { return removing_; }

    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

  protected:
    // The look of a freshly shown obstacle; called when it is shown, and when the match places it
    // again for the next round while its break-up is still showing (same obstacle two rounds running).
    virtual void resetLook() {}
    // The look of a freshly shown obstacle: no break-up effect, picture shown, trigger on.
    static void showLook(const eng::Ref<eng::GameObject>& impack, const eng::Ref<eng::SpriteRenderer>& spr,
                         const eng::Ref<eng::Collider2D>& pcollider);
    // Shows the break-up effect, hides the picture and the trigger, and hides the root object
    // kRemoveTime later. Arrows still pinned in the obstacle then go back to the pool.
    void breakUp(const eng::Ref<eng::GameObject>& impack, const eng::Ref<eng::SpriteRenderer>& spr,
                 const eng::Ref<eng::Collider2D>& pcollider);
    // Pins a flying arrow that entered the trigger (false for anything else).
    bool pinArrow(eng::Collider2D& other);
    // The object the match moves and shows: the parent of this component's object.
    eng::GameObject* rootObject();

  private:
    void returnPinnedArrows();
    bool removing_ = false;
    eng::Vec3 removalAt_;  // where the root stood when the removal began
    eng::CoroutineHandle removal_;
    std::vector<Arrow*> pinned_;  // scratch of returnPinnedArrows, sized when built
};
