#pragma once
// The settings pop-up: music and sound volumes (applied while dragging, saved on release), the
// vibration switch and the language.
#include <string_view>

#include "engine/core/Ref.h"
#include "game/screens/PopupBase.h"

namespace eng {
class GameObject;
class Slider;
class Text;
}  // namespace eng
class SoundManager;

class Setting : public PopupBase {
  public:
    eng::Ref<eng::Slider> musicSlider;
    eng::Ref<eng::Slider> soundSlider;
    eng::Ref<eng::GameObject> imgTick;
    eng::Ref<SoundManager> soundManager;
    // The language buttons' selected marks, 中文 and English.
    eng::Ref<eng::GameObject> tickChinese, tickEnglish;

    void onShowPopup() override;
    void onShow();
    void btn_vibrate();
    void sliderMusicDrag();
    void sliderSoundDrag();
    void sliderClickUp();
    // Switches every label to `lang` ("zh-cn" or "en") and keeps it for the next start.
    void btn_language(std::string_view lang);

  protected:
    void onHidePopup() override;

  private:
    SoundManager* sound() const;
};
