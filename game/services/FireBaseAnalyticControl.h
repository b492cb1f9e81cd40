#pragma once
// The analytics facade the screens report to. No analytics service is connected: every report is
// accepted and goes nowhere. Buy-button reports are kept countable, so their callers can be checked.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class FireBaseAnalyticControl final : public eng::Behaviour {
  public:
    static inline eng::Ref<FireBaseAnalyticControl> ins;

    void awake() override { ins = this; }

    static void Init() {}
    static void analyticLogin() {}
    static void AnalyticLevelPassed(int) {}
    static void AnalyticLevelFailed(int) {}
    static void AnalyticClickBuyIAP(const std::string& id);
    static void AnalyticCancelBuyIAP(const std::string&) {}
    static void AnalyticWatchVideoReward(const std::string&) {}
    static void AnalyticWatchVideoReward_notReady() {}
    static void AnalyticPlaySpin() {}
    static void AnalyticUpgradeHero(const std::string&, int) {}
    static void AnalyticBuyArchery(int) {}
    static void AnalyticLogSpin(const std::string&) {}

    static int ClickBuyIAPCount() { return clickBuyCount_; }
    static const std::string& LastClickBuyIAP() { return lastClickBuy_; }
    static void ResetReports();

  private:
    static inline int clickBuyCount_ = 0;
    static inline std::string lastClickBuy_;
};
