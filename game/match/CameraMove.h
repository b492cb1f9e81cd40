#pragma once
// The camera's vertical follow of the hero (only while GameManager::is_camMove) and its zoom for
// the screen's shape.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class Camera;
class GameObject;
}  // namespace eng

class CameraMove : public eng::Behaviour {
  public:
    static constexpr float kStartScreenSize = 3.0f;
    static constexpr float kShopSize = 3.5f;

    eng::Ref<eng::GameObject> hero;
    float speed = 2.0f;
    eng::Ref<eng::GameObject> zoneLeft, zoneRight;
    // The play view's orthographic size, chosen at wake from the screen's shape.
    static inline float cameraOrtho = 5.0f;

    // 5.6 for a screen at least twice as tall as wide, else 5.0.
    static float orthoForScreen(int pixelWidth, int pixelHeight);

    void awake() override;
    void lateUpdate() override;
    // One follow step of `dt` seconds (what every frame does while is_camMove).
    void follow(float dt);

  private:
    eng::Ref<eng::Camera> camera_;
};
