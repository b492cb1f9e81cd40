#pragma once
// Routes the primary pointer to the UI, before the world sees it. The topmost raycast target under
// the pointer takes the press (canvases by sorting order, then hierarchy order: later siblings and
// children are on top); the press bubbles up to the nearest active PointerHandler; the moves and
// the release of the gesture go to that handler; a release on the same handler is a click.
// Also keeps every canvas in step with the screen and camera, and the layout groups with their
// cells, once a frame.
#include <cstdint>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/PointerHandler.h"

namespace eng {

class Canvas;
class Component;
class GameObject;
class LayoutGroup;

class UiEventSystem final : public EngineSystem, public PointerEventListener {
  public:
    static constexpr int kOrder = InputSystem::kOrder + 10;

    UiEventSystem();
    ~UiEventSystem() override;
    UiEventSystem(const UiEventSystem&) = delete;
    UiEventSystem& operator=(const UiEventSystem&) = delete;

    static UiEventSystem& get();

    int order() const override { return kOrder; }
    void endFrame() override;
    void onPointerEvent(const PointerEvent& event) override;

    // The topmost raycast target at this screen point, or nullptr.
    GameObject* raycast(Vec2 screen);
    // A raycast target other than a touch area is under the pointer (the world should not act).
    bool isPointerOverUi();
    // The current press (or the last one, once released) went to a UI element that is not a touch area.
    bool pressTakenByUi() const { return pressTakenByUi_; }
    bool pointerPressed() const { return pressed_; }
    GameObject* pressTarget() const { return pressTarget_.get(); }
    // The handler the current gesture goes to, or nullptr.
    PointerHandler* pressHandler() const;

    // The focused element (an input field); a press that goes elsewhere deselects it.
    void setSelected(Component* handler);
    Component* selected() const { return selected_.get(); }

    // Movement (canvas units) after which a gesture counts as a drag.
    float dragThreshold() const { return dragThreshold_; }
    void setDragThreshold(float canvasUnits) { dragThreshold_ = canvasUnits; }

    // Root canvases, back to front.
    const std::vector<Canvas*>& canvases();
    void syncCanvases();

    void registerCanvas(Canvas* c);
    void unregisterCanvas(Canvas* c);
    void registerLayout(LayoutGroup* g);
    void unregisterLayout(LayoutGroup* g);

  private:
    void press(const PointerEvent& e);
    void move(const PointerEvent& e);
    void release(const PointerEvent& e);
    void endGesture();
    GameObject* raycastCanvas(GameObject& go, Vec2 screen, bool blocked);
    static Component* bubble(GameObject* from, bool forDragTakeover, Component* skip);
    static PointerHandler* asHandler(Component* c);
    PointerEventData data(Vec2 position) const;

    std::vector<Canvas*> canvases_;
    std::vector<LayoutGroup*> layouts_;
    long syncedFrame_ = -1;

    bool pressed_ = false;
    bool dragging_ = false;
    bool cancelled_ = false;
    bool pressTakenByUi_ = false;
    Vec2 pressPos_{}, lastPos_{};
    Ref<GameObject> pressTarget_;
    Ref<Component> handler_;
    Ref<Component> takeover_;  // a scroll list above the press handler that takes over a drag
    Ref<Component> selected_;
    float dragThreshold_ = 20;
};

}  // namespace eng
