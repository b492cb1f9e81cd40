#include "game/screens/PopupBase.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/framework/SoundManager.h"
#include "game/match/GameManager.h"

void PopupBase::onEnable() {
    onShowPopup();
}

void PopupBase::onDisable() {
    if (GameManager::popupBase == this) GameManager::popupBase.reset();
    open_ = false;
    onHidePopup();
}

void PopupBase::onShowPopup() {
    open_ = true;
    GameManager::popupBase = this;
    if (eng::GameObject* f = fade.get()) f->setActive(true);
    playOpen();
}

void PopupBase::playOpen() {
    eng::GameObject* b = box.get();
    eng::Transform& part = b ? b->transform() : transform();
    eng::Tweens::kill(part);
    part.setLocalScale({1, 1, 1});
    // Unscaled: pop-ups open while the game stands still.
    eng::Tweens::scaleTo(part, 0.6f, kOpenSeconds).from().setEase(eng::Ease::OutBack).setUnscaled();
}

void PopupBase::onClose() {
    if (GameManager::popupBase == this) GameManager::popupBase.reset();
    open_ = false;
    if (eng::GameObject* f = fade.get()) f->setActive(true);
    if (SoundManager* sound = SoundManager::ins.get()) sound->play_audioClick();
    // Closing is instant (faster than the opening): a pop-up shown again at once must not be hidden
    // by the end of a closing animation.
    gameObject().setActive(false);
}
