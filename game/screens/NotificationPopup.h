#pragma once
// A message box with one OK button, e.g. "the video is not ready". Each show replaces the button's
// handlers, so they never pile up.
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "game/data/E_Behaviour.h"

namespace eng {
class Animator;
class Button;
class GameObject;
class Text;
}  // namespace eng

class NotificationPopup : public E_Behaviour {
  public:
    static inline eng::Ref<NotificationPopup> ins;

    eng::Ref<eng::Animator> animator;
    eng::Ref<eng::Text> txtContent;
    eng::Ref<eng::GameObject> parrent;
    eng::Ref<eng::Button> btnOk;

    void awake() override;
    void onShow(const std::string& content);
    void onShow(const std::string& content, std::function<void()> action);
    void btnOnClose();
};
