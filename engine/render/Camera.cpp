/*
 * Keeps a list of the cameras alive and converts points between world units, screen pixels and
 * 0..1 viewport coordinates. The constructor and destructor keep the list, and main() searches it
 * anew on each call. Conversions between world and screen share one matrix, built from the
 * transform and the current screen size, with its inverse for the way back; the viewport forms go
 * through screen pixels.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"

namespace eng {
namespace {
// Live cameras in creation order; the main thread alone touches them.
std::vector<Camera*>& cameras() {
    static std::vector<Camera*> list;
    return list;
}
}  // namespace

Camera::Camera() {
    cameras().push_back(this);
}

Camera::~Camera() {
    auto& list = cameras();
    // Removing this way keeps the others in creation order, which decides the camera main() falls
    // back on.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool Camera::isActiveAndEnabled() const {
    return enabled_ && !pendingDestroy() && !gameObject().isPendingDestroy() &&
           gameObject().activeInHierarchy();
}

Camera* Camera::main() {
    Camera* fallback = nullptr;
    for (Camera* c : cameras()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->gameObject().compareTag("MainCamera")) return c;
        // The search goes on, since a tagged camera later in the list still wins.
        if (!fallback) fallback = c;
    }
    return fallback;
}

int Camera::pixelWidth() const {
    return Screen::width();
}
int Camera::pixelHeight() const {
    return Screen::height();
}
float Camera::aspect() const {
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}
float Camera::pixelsPerUnit() const {
    // With size 5 and a screen 1080 pixels high this is 1080 / 10 = 108. The setter keeps the size
    // at 1e-4 or more, so the divisor is not zero.
    return static_cast<float>(Screen::height()) / (2.f * orthographicSize_);
}
Vec2 Camera::viewSize() const {
    return {2.f * orthographicSize_ * aspect(), 2.f * orthographicSize_};
}

Affine2D Camera::viewMatrix() const {
    const Transform& t = transform();
    Vec3 p = t.position();
    float r = -t.rotationZ() * kDeg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    // Inverse of translate(p) · rotate(angle); the camera's scale plays no part.
    Affine2D m{cs, sn, -sn, cs, 0, 0};
    // Minus the rotated position, so that the camera's own position maps to the origin.
    m.tx = -(m.a * p.x + m.c * p.y);
    m.ty = -(m.b * p.x + m.d * p.y);
    return m;
}

Affine2D Camera::worldToScreenMatrix() const {
    float ppu = pixelsPerUnit();
    // The half-screen offset puts that origin in the middle of the screen.
    Affine2D toPixels{ppu, 0, 0, ppu, Screen::width() * 0.5f, Screen::height() * 0.5f};
    return toPixels * viewMatrix();
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    Vec2 s = worldToScreenMatrix().apply(world.xy());
    return {s, world.z - transform().position().z};
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
    Vec2 w = worldToScreenMatrix().inverse().apply(screen.xy());
    return {w, transform().position().z + screen.z};
}

Vec3 Camera::screenToViewportPoint(Vec3 screen) const {
    return {screen.x / static_cast<float>(Screen::width()), screen.y / static_cast<float>(Screen::height()),
            screen.z};
}

Vec3 Camera::viewportToScreenPoint(Vec3 viewport) const {
    return {viewport.x * static_cast<float>(Screen::width()),
            viewport.y * static_cast<float>(Screen::height()), viewport.z};
}

Vec3 Camera::viewportToWorldPoint(Vec3 viewport) const {
    return screenToWorldPoint(viewportToScreenPoint(viewport));
}
Vec3 Camera::worldToViewportPoint(Vec3 world) const {
    return screenToViewportPoint(worldToScreenPoint(world));
}

}  // namespace eng
