/*
 * Puts the stored volumes, vibration switch and language on the controls and passes the player's
 * changes on. onShow copies the stored state to the controls, both on opening and after the
 * vibration and language buttons have changed it. Slider drags go straight to the sound manager,
 * and letting go saves them.
 */
#include "game/screens/Setting.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/data/DataHolder.h"
#include "game/framework/Localization.h"
#include "game/framework/SoundManager.h"
#include "game/services/SDKManager.h"

SoundManager* Setting::sound() const {
    // A manager wired to the pop-up wins over the global one; the result can be null, so callers
    // check it.
    if (SoundManager* s = soundManager.get()) return s;
    return SoundManager::ins.get();
}

void Setting::onShowPopup() {
    PopupBase::onShowPopup();
    onShow();
    SDKManager& sdk = SDKManager::Instance();
    sdk.ShowBigNative();
    sdk.ShowInters();
}

void Setting::onHidePopup() {
    SDKManager& sdk = SDKManager::Instance();
    sdk.ShowBanner("0");
    sdk.ShowInters();
}

void Setting::onShow() {
    DataHolder* holder = DataHolder::Instance();
    if (!holder) {
        QC_LOG_ERROR("Settings opened without the data holder; the controls show the defaults");
        return;
    }
    const GameData& data = holder->gameData;
    // Set without notifying, so that filling in the sliders is not taken for a drag.
    if (eng::Slider* s = musicSlider.get()) s->setValueWithoutNotify(data.musicVolume);
    if (eng::Slider* s = soundSlider.get()) s->setValueWithoutNotify(data.soundVolume);
    if (eng::GameObject* tick = imgTick.get()) tick->setActive(data.is_vibrate);
    // Every language code other than "en" ticks the Chinese mark, so the two marks are always set
    // to opposite states.
    const bool chinese = Localization::CurrentLanguage() != "en";
    if (eng::GameObject* t = tickChinese.get()) t->setActive(chinese);
    if (eng::GameObject* t = tickEnglish.get()) t->setActive(!chinese);
}

void Setting::btn_vibrate() {
    if (DataHolder* holder = DataHolder::Instance())
        holder->gameData.is_vibrate = !holder->gameData.is_vibrate;
    // Redraws the tick from the flag, so it has to come after the flip.
    onShow();
    if (SoundManager* s = sound()) {
        s->save();
        s->play_audioClick();
    }
}

void Setting::sliderMusicDrag() {
    eng::Slider* slider = musicSlider.get();
    if (SoundManager* s = sound(); s && slider) s->setVolumeBgMusic(slider->value());
}

void Setting::sliderSoundDrag() {
    eng::Slider* slider = soundSlider.get();
    if (SoundManager* s = sound(); s && slider) s->setVolumeSound(slider->value());
}

void Setting::sliderClickUp() {
    if (SoundManager* s = sound()) s->save();
}

void Setting::btn_language(std::string_view lang) {
    Localization::ChangeLanguage(lang);
    eng::PlayerPrefs::save();
    onShow();
    if (SoundManager* s = sound()) s->play_audioClick();
}
