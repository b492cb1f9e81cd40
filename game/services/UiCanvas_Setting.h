#pragma once
// The settings placeholder: its buttons are set by the builder; the two toggles do nothing yet.
#include "engine/core/GameObject.h"
#include "game/services/UiCanvas_Placeholder.h"

class UiCanvas_Setting final : public UiCanvas_Placeholder {
  public:
    UiCanvas_Setting() : UiCanvas_Placeholder(ClientEventType::OpenSettingPanel, std::nullopt, false) {}

    eng::Ref<eng::Button> BtnToggleSound;
    eng::Ref<eng::Button> BtnToggleVertial;
    eng::Ref<eng::GameObject> ObjSoundSign;
    eng::Ref<eng::GameObject> ObjVertialSign;

  protected:
    eng::Button* findCloseButton() override;
};
