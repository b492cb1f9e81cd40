#pragma once
// The common base of every pop-up: while its object is shown it is the pop-up the back key closes
// (GameManager::popupBase). It opens with a quick scale-up and closes at once.
#include "engine/core/Ref.h"
#include "game/data/E_Behaviour.h"

namespace eng {
class GameObject;
}

class PopupBase : public E_Behaviour {
  public:
    static constexpr float kOpenSeconds = 0.25f;

    eng::Ref<eng::GameObject> fade;  // optional flash shown on open and on close
    // The child that scales when the pop-up opens and closes (the visible box); the object itself
    // when empty, so a full-screen backdrop does not grow with it.
    eng::Ref<eng::GameObject> box;

    void onEnable() override;
    void onDisable() override;

    // Runs when the pop-up's object becomes visible.
    virtual void onShowPopup();
    // Clears GameManager::popupBase and hides the object. The back key calls it.
    virtual void onClose();

    // True from the show until onClose or the object is hidden.
    bool isOpen() const { return open_; }

  protected:
    // The object's hidden: ads and other hide-time requests of a derived pop-up.
    virtual void onHidePopup() {}

  private:
    void playOpen();
    bool open_ = false;
};
