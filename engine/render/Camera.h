#pragma once
// An orthographic camera: it looks along -z from its transform's position, shows
// 2 × orthographicSize world units of height, and as much width as the screen's shape allows.
// Screen points are pixels of the game view (origin bottom left); viewport points are 0..1.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace eng {

class Camera final : public Component {
  public:
    Camera();
    ~Camera() override;

    // The first active, enabled camera tagged "MainCamera"; failing that the first active, enabled
    // camera; nullptr when there is none.
    static Camera* main();

    float orthographicSize() const { return orthographicSize_; }
    void setOrthographicSize(float size) { orthographicSize_ = size > 1e-4f ? size : 1e-4f; }
    Color backgroundColor() const { return background_; }
    void setBackgroundColor(Color c) { background_ = c; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isActiveAndEnabled() const;

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    // Screen pixels per world unit at the current size.
    float pixelsPerUnit() const;
    // World size of the view.
    Vec2 viewSize() const;

    // z of a screen/viewport point is the distance in front of the camera; the world point's z is
    // the camera's z plus that distance, and back again.
    Vec3 screenToWorldPoint(Vec3 screen) const;
    Vec3 worldToScreenPoint(Vec3 world) const;
    Vec3 viewportToWorldPoint(Vec3 viewport) const;
    Vec3 worldToViewportPoint(Vec3 world) const;
    Vec3 screenToViewportPoint(Vec3 screen) const;
    Vec3 viewportToScreenPoint(Vec3 viewport) const;

    // World to screen pixels (y up) as one matrix, for drawing.
    Affine2D worldToScreenMatrix() const;

  private:
    Affine2D viewMatrix() const;  // world → camera space (camera at the origin, unrotated)
    float orthographicSize_ = 5.f;
    Color background_ = Color::hex(0x31A6E0);
    bool enabled_ = true;
};

}  // namespace eng
