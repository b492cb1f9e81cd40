/*
 * Placeholder shown by OpenInters; with no hide event, only Close() ends it.
 */
#pragma once
#include "game/services/UiCanvas_Placeholder.h"

class UiCanvas_Inters final : public UiCanvas_Placeholder {
  public:
    UiCanvas_Inters() : UiCanvas_Placeholder(ClientEventType::OpenInters, std::nullopt, true) {}
};
