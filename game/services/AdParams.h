/*
 * Plain data without logic. ChannelSimulator writes these constants as numbers into its ad
 * messages, so renumbering one changes those messages.
 */
#pragma once
// One ad life-cycle result from the channel SDK: which ad (type), what happened (status).
#include <cstdint>
#include <string>

struct AdParams {
    static constexpr int32_t AD_TYPE_UNKNOW = 0;
    static constexpr int32_t AD_TYPE_SPLASH = 1;
    static constexpr int32_t AD_TYPE_BANNER = 2;
    static constexpr int32_t AD_TYPE_INTERSTITIAL = 3;
    static constexpr int32_t AD_TYPE_VIDEO = 4;
    static constexpr int32_t AD_TYPE_NATIVE = 5;
    static constexpr int32_t AD_TYPE_FLOAT_ICON = 6;

    // A simulated video that plays reports AD_SHOW, AD_SHOW_S, AD_REWARD if it was earned, and
    // AD_CLOSE; with no ad ready it reports AD_LOAD_F alone.
    static constexpr int32_t AD_LOAD = 500;
    static constexpr int32_t AD_LOAD_S = 501;
    static constexpr int32_t AD_LOAD_F = 502;
    static constexpr int32_t AD_SHOW = 503;
    static constexpr int32_t AD_SHOW_S = 504;
    static constexpr int32_t AD_SHOW_F = 505;
    static constexpr int32_t AD_CLICK = 506;
    static constexpr int32_t AD_CLOSE = 507;
    static constexpr int32_t AD_HIDE = 508;
    static constexpr int32_t AD_REWARD = 509;
    static constexpr int32_t AD_SKIP = 510;

    std::string platform;
    std::string adCode;
    int32_t adSource = 0;
    int32_t adType = AD_TYPE_UNKNOW;
    // 0 is none of the statuses above.
    int32_t adStatus = 0;
    std::string msg;
};
