#pragma once
// Process-wide flags of the ad layer: whether a splash or an interstitial has been shown on resume.

class TimerTool {
  public:
    static inline bool IsHaveShowSplash = false;
    static inline bool IsFirstShowSplash = false;
    static inline bool IsFirstShowInters = true;
};
