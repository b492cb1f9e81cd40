/*
 * Placeholder shown by OpenBigNative and hidden by HidenBigNative; its showings are not logged.
 */
#pragma once
#include "game/services/UiCanvas_Placeholder.h"

class UiCanvas_BigNative final : public UiCanvas_Placeholder {
  public:
    UiCanvas_BigNative()
        : UiCanvas_Placeholder(ClientEventType::OpenBigNative, ClientEventType::HidenBigNative, false) {}
};
