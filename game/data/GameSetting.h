#pragma once
// The channel the scene was set up for. The scene sets appChannelType; it starts as the channel of
// the build. One per scene: reached through Instance(), a second one removes itself when it wakes.
#include "game/framework/SingletonComponent.h"

enum class ChannelType : int {
    XiaoMi = 0,
    Oppo = 1,
    Vivo = 2,
    TikTaok = 3,
    _233 = 4,
    Ios = 5,
    Huawei = 6,
    HuaweiTest = 7,
    NoAd = 8
};

class GameSetting : public SingletonComponent<GameSetting> {
  public:
    void awake() override { CheckInstance(); }

    ChannelType appChannelType = channelOfBuild();

    // The channel type matching the build's flags (XiaoMi for builds without a channel of their own).
    static ChannelType channelOfBuild();

    bool IsXiaoMi() const { return appChannelType == ChannelType::XiaoMi; }
    bool IsOppo() const { return appChannelType == ChannelType::Oppo; }
    bool IsVivo() const { return appChannelType == ChannelType::Vivo; }
    bool IsTiTaok() const { return appChannelType == ChannelType::TikTaok; }
    bool Is_233() const { return appChannelType == ChannelType::_233; }
    bool IsIos() const { return appChannelType == ChannelType::Ios; }
    bool IsHuawei() const { return appChannelType == ChannelType::Huawei; }
    bool IsHuaweiTest() const { return appChannelType == ChannelType::HuaweiTest; }
    bool IsNoAd() const { return appChannelType == ChannelType::NoAd; }
};
