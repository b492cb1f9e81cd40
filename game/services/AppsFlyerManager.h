#pragma once
// The attribution facade; no attribution service is connected.
#include <string>

class AppsFlyerManager {
  public:
    static inline std::string devKey;
    static inline std::string androidAppID;
    static inline std::string iosAppID;

    static void InitAppsFlyer();
};
