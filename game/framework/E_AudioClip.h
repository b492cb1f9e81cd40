#pragma once
// The two end-of-match clips the match controller plays.
#include "engine/core/Resources.h"

struct E_AudioClip {
    static constexpr const char* kGameWinPath = "Sounds/win";
    static constexpr const char* kGameLosePath = "Sounds/lose";

    eng::AudioClipPtr gameWin;
    eng::AudioClipPtr gameLose;

    // The clips the content ships under "Sounds/".
    static E_AudioClip Load();
};
