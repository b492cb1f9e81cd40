#pragma once
// Build flags: which store channel this build was made for. Fixed when the build is made
// (QC_CHANNEL_<Name>=1 and QC_CHANNEL_NAME, from the CMake cache variable QC_CHANNEL); tests may
// stand in for another build.
#include <optional>
#include <string_view>

class Version {
  public:
    enum class Build { Test, XiaoMi, Oppo, Vivo, DouYin, _233, Other };

    // The channel the build was made for, and its name as configured.
    static Build builtFor();
    static std::string_view channelName();
    // The channel the queries answer for: the build's, unless a test stands in for another.
    static Build build();
    static void overrideBuildForTests(std::optional<Build> build);

    static bool IsTest() { return build() == Build::Test; }
    static bool IsShowFPS();
    static bool IsXiaoMi() { return build() == Build::XiaoMi; }
    static bool IsOppo() { return build() == Build::Oppo; }
    static bool IsVivo() { return build() == Build::Vivo; }
    static bool IsDouYin() { return build() == Build::DouYin; }
    static bool Is233() { return build() == Build::_233; }

    // The running platform.
    static bool IsEditor() { return false; }
    static bool IsAndroid();
    static bool IsIPhone();
};
