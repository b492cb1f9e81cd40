/*
 * Picks a zoom from the screen's proportions at wake, uses it once to set the two side zones at
 * the view's edges, then eases the camera towards a height above the hero while following is
 * switched on.
 */
#include "game/match/CameraMove.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/match/GameConfig.h"
#include "game/match/GameManager.h"

using namespace eng;

float CameraMove::orthoForScreen(int pixelWidth, int pixelHeight) {
    // Whole-number division: 1080 by 2160 gives 2 and so 5.6, while 1080 by 2159 gives 1 and so
    // 5.0.
    int r = pixelWidth > 0 ? pixelHeight / pixelWidth : 0;
    return r > 1 ? 5.6f : 5.0f;
}

void CameraMove::awake() {
    camera_ = gameObject().getComponentInChildren<Camera>(true);
    Camera* cam = camera_.get();
    cameraOrtho = orthoForScreen(cam ? cam->pixelWidth() : Screen::width(),
                                 cam ? cam->pixelHeight() : Screen::height());
    if (!cam) return;
    cam->setOrthographicSize(cameraOrtho);
    float xL = cam->viewportToWorldPoint({0, 0, 0}).x - transform().position().x;
    if (GameObject* l = zoneLeft.get()) l->transform().setLocalPosition({xL, 0, 10});
    if (GameObject* r = zoneRight.get()) r->transform().setLocalPosition({-xL, 0, 10});
    cam->setOrthographicSize(kStartScreenSize);
}

void CameraMove::lateUpdate() {
    if (GameManager::is_camMove) follow(Time::deltaTime());
}

void CameraMove::follow(float dt) {
    GameObject* target = hero.get();
    if (!target) return;
    // Capped at 1 so a long frame lands on the goal, not past it; at speed 2 that is 0.5 s.
    float t = std::clamp(speed * dt, 0.f, 1.f);
    Vec3 p = transform().position();
    float goal = target->transform().position().y + GameConfig::distanceCameraWithHero;
    transform().setPosition({0, p.y + (goal - p.y) * t, p.z});
}
