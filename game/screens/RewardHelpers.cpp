/*
 * Stateless helpers for the reward screens. They check for missing objects themselves, so a caller
 * can pass an optional part or a null button unchecked; findGameManager alone hands the null on to
 * its caller.
 */
#include "game/screens/RewardHelpers.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/framework/SoundManager.h"
#include "game/match/GameManager.h"

namespace reward {

GameManager* findGameManager() {
    eng::GameObject* go = eng::GameObject::find("GameManager");
    return go ? go->getComponent<GameManager>() : nullptr;
}

void playClick() {
    if (SoundManager* sound = SoundManager::ins.get()) sound->play_audioClick();
}

void playGift() {
    SoundManager* sound = SoundManager::ins.get();
    if (!sound) return;
    // The jingle goes out through the click sound's source and is skipped when the clip does not
    // load.
    if (eng::AudioSource* source = sound->audioClick.get()) {
        if (eng::AudioClipPtr gift = eng::Resources::loadAudioClip("Sounds/gift"))
            source->playOneShot(gift, SoundManager::CurrentVolumeSound());
    }
}

void setShown(const eng::Ref<eng::GameObject>& go, bool shown) {
    if (eng::GameObject* g = go.get()) g->setActive(shown);
}

void setPressable(eng::Button* button, bool pressable) {
    if (!button) return;
    button->setInteractable(pressable);
    // White is written back when pressable, so another tint given to this image does not outlive
    // the call.
    if (eng::Image* img = button->gameObject().getComponent<eng::Image>())
        img->setColor(pressable ? eng::Color::white() : eng::Color(0.62f, 0.64f, 0.7f, 1));
}

}  // namespace reward
