/*
 * Both buttons click and hide the prompt; rating also opens the store page and stores 1 under
 * kClickRate.
 */
#include "game/screens/RateUs.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/framework/SoundManager.h"

namespace {

void click() {
    if (SoundManager* sound = SoundManager::ins.get()) sound->play_audioClick();
}

}  // namespace

void RateUs::btn_rate() {
    eng::Application::openURL(std::string(kStoreLink) + std::string(kPackageId));
    click();
    gameObject().setActive(false);
    // Records the press itself; whether a rating was really left is not known here.
    eng::PlayerPrefs::setInt(kClickRate, 1);
    eng::PlayerPrefs::save();
}

void RateUs::btn_cancel() {
    click();
    gameObject().setActive(false);
}
