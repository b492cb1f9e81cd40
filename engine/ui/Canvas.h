#pragma once
// The root of a screen-space UI. Canvas units are reference pixels (1080 × 1920 by default),
// scaled to the screen so that a portrait screen of any shape fits. The canvas is tied to the
// camera: its object sits at the world point of the screen centre and is scaled to world units per
// canvas unit, so every element below it has a true world position (transform().position()), and
// world sprites placed under a panel move and scale with it.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Rect.h"

namespace eng {

class RectTransform;

class Canvas final : public Behaviour {
  public:
    enum class ScaleMode : uint8_t {
        Expand,              // the whole reference area fits; the longer side gains room
        MatchWidthOrHeight,  // blend (in log space) between matching the width (0) and the height (1)
    };

    Canvas();

    Vec2 referenceResolution() const { return reference_; }
    void setReferenceResolution(Vec2 r);
    ScaleMode scaleMode() const { return mode_; }
    void setScaleMode(ScaleMode m);
    float matchWidthOrHeight() const { return match_; }
    void setMatchWidthOrHeight(float m);
    // Canvases draw and take presses in this order (higher on top); equal orders by creation.
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order);

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // The canvas in canvas units (the screen divided by the scale factor).
    Vec2 size() const;
    Vec2 screenSize() const;
    // Canvas space has its origin at the screen centre, y up.
    Vec2 canvasToScreen(Vec2 canvasPoint) const;
    Vec2 screenToCanvas(Vec2 screen) const;
    Vec2 screenToWorld(Vec2 screen) const;
    // Maps a world point of this canvas's hierarchy to screen pixels.
    const Affine2D& worldToScreen() const;
    // Bumps when the screen size, the scale or the world placement changes.
    uint32_t version() const;

    // Follows the screen size and the camera now; also run by the UI system every frame.
    void sync();
    RectTransform& rectTransform();

    // The outermost canvas at or above t, or nullptr.
    static Canvas* rootCanvasOf(const Transform& t);

    // Visits the active objects of this canvas in draw order (parents before children, earlier
    // siblings before later ones), this canvas's object first.
    template <class F>
    void forEachInDrawOrder(F&& f) {
        visit(gameObject(), f);
    }

    void awake() override;
    void onEnable() override;
    void onDisable() override;

  private:
    template <class F>
    static void visit(GameObject& go, F& f) {
        if (!go.activeSelf() || go.isPendingDestroy()) return;
        f(go);
        const auto& kids = go.transform().children();
        for (size_t i = 0; i < kids.size(); ++i) visit(kids[i]->gameObject(), f);
    }
    void ensureSynced() const;

    Vec2 reference_{1080, 1920};
    ScaleMode mode_ = ScaleMode::Expand;
    float match_ = 0;
    int sortingOrder_ = 0;

    // Derived state, refreshed by sync().
    mutable bool synced_ = false;
    mutable float scale_ = 1;
    mutable Vec2 screen_{};
    mutable Vec2 worldCentre_{};
    mutable float worldPerUnit_ = 1;
    mutable Affine2D worldToScreen_{};
    mutable uint32_t rootVersionSeen_ = ~0u;
    mutable uint32_t version_ = 1;
    bool syncing_ = false;
};

}  // namespace eng
