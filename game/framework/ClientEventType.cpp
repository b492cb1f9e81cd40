/*
 * Turns an event value into its printable name through a table indexed by that value, with a range
 * check ahead of the lookup.
 */
#include "game/framework/ClientEventType.h"

#include <array>

namespace {

// Position is the key: entry n must name the enumerator with value n, as entry 3 is HiddenBanner.
// An extra entry fails to compile, but a missing one at the end compiles and leaves an empty name.
constexpr std::array<std::string_view, kClientEventTypeCount> kNames = {
    "OpenBigNative",
    "OpenBanner",
    "HidenBigNative",
    "HiddenBanner",
    "OpenEmailPanel",
    "Skip",
    "ShowHelperPanel",
    "OpenUserAgreementPanel",
    "ShowTip",
    "OpenPrivacyPolicyPanel",
    "ShowNotEnoughMoneyPanel",
    "OpenSettingPanel",
    "ShowSettingBtn",
    "OpenRewardVideo",
    "HidenSetingBtn",
    "OpenInters",
    "ReturnGame",
    "SetTimer",
    "PauseGame",
    "StopShowBanner",
    "RewardTimer",
    "SelectVideo",
    "SelectNoVideo",
    "OpenSound",
    "CloseSound",
    "HiddenStarterPanckagePanel",
    "HiddenClaimBtn",
    "ShowStarterPackagePanel",
    "GameStart",
    "ShowSkinPanel",
    "ChangeSprite",
    "ReplayGame",
    "ShowBtnGroup",
    "RefeshProp",
    "AutoStart",
    "HiddenIcon",
    "HiddenNativeLucency",
    "OpenIcon",
    "ShowNativeLucency",
    "GameClose",
    "ShowRewardContent",
    "StartShowInters",
    "EndShowInters",
    "StopAnimation",
};

}  // namespace

bool isValidClientEventType(ClientEventType type) {
    // A cast can put any int32_t into the enum, so both ends are tested: 43 passes, 44 and -1 do
    // not.
    auto v = static_cast<int32_t>(type);
    return v >= 0 && v < kClientEventTypeCount;
}

// The view points at a string literal, so callers may keep it for the life of the program.
std::string_view clientEventTypeName(ClientEventType type) {
    if (!isValidClientEventType(type)) return "Unknown";
    return kNames[static_cast<size_t>(type)];
}
