#pragma once
// The events of the client event bus. The numeric values are part of the message contract between
// screens, the match and the ad layer; a value's name is what the bus prints in its log lines.
#include <cstdint>
#include <string_view>

enum class ClientEventType : int32_t {
    OpenBigNative = 0,
    OpenBanner = 1,
    HidenBigNative = 2,
    HiddenBanner = 3,
    OpenEmailPanel = 4,
    Skip = 5,
    ShowHelperPanel = 6,
    OpenUserAgreementPanel = 7,
    ShowTip = 8,
    OpenPrivacyPolicyPanel = 9,
    ShowNotEnoughMoneyPanel = 10,
    OpenSettingPanel = 11,
    ShowSettingBtn = 12,
    OpenRewardVideo = 13,
    HidenSetingBtn = 14,
    OpenInters = 15,
    ReturnGame = 16,
    SetTimer = 17,
    PauseGame = 18,
    StopShowBanner = 19,
    RewardTimer = 20,
    SelectVideo = 21,
    SelectNoVideo = 22,
    OpenSound = 23,
    CloseSound = 24,
    HiddenStarterPanckagePanel = 25,
    HiddenClaimBtn = 26,
    ShowStarterPackagePanel = 27,
    GameStart = 28,
    ShowSkinPanel = 29,
    ChangeSprite = 30,
    ReplayGame = 31,
    ShowBtnGroup = 32,
    RefeshProp = 33,
    AutoStart = 34,
    HiddenIcon = 35,
    HiddenNativeLucency = 36,
    OpenIcon = 37,
    ShowNativeLucency = 38,
    GameClose = 39,
    ShowRewardContent = 40,
    StartShowInters = 41,
    EndShowInters = 42,
    StopAnimation = 43,
};

inline constexpr int32_t kClientEventTypeCount = 44;

// The value's name, e.g. "OpenBanner"; "Unknown" for a value outside the enumeration.
std::string_view clientEventTypeName(ClientEventType type);
bool isValidClientEventType(ClientEventType type);
