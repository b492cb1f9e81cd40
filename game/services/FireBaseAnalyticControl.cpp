/*
 * Counts buy-button reports and keeps the last id in static fields, shared process-wide until a
 * reset.
 */
#include "game/services/FireBaseAnalyticControl.h"

void FireBaseAnalyticControl::AnalyticClickBuyIAP(const std::string& id) {
    ++clickBuyCount_;
    lastClickBuy_ = id;
}

void FireBaseAnalyticControl::ResetReports() {
    clickBuyCount_ = 0;
    lastClickBuy_.clear();
}
