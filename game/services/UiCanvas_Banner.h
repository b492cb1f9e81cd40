/*
 * Banner placeholder, shown by OpenBanner and hidden by HiddenBanner; each showing is logged.
 */
#pragma once
#include "game/services/UiCanvas_Placeholder.h"

class UiCanvas_Banner final : public UiCanvas_Placeholder {
  public:
    UiCanvas_Banner()
        : UiCanvas_Placeholder(ClientEventType::OpenBanner, ClientEventType::HiddenBanner, true) {}
};
