/*
 * Fixed analytics event texts, usable at compile time and without allocation. GameButtons picks
 * some of them by object name and passes the chosen text to SDKManager.
 */
#pragma once
// The analytics event names; each constant's name is its own text.
#include <string_view>

class CustomeEventName {
  public:
    // Written with a small s, while the two names below end in a capital one. The text itself is
    // what gets reported, so changing its case would report a different event.
    static constexpr std::string_view MainUI_show = "MainUI_show";
    static constexpr std::string_view FailureUI_Show = "FailureUI_Show";
    static constexpr std::string_view WinUI_Show = "WinUI_Show";
    static constexpr std::string_view MainUI_Start_Click = "MainUI_Start_Click";
    static constexpr std::string_view MainUI_GameSel_Click = "MainUI_GameSel_Click";
    static constexpr std::string_view promote_Vclick = "promote_Vclick";
    static constexpr std::string_view video_promote_Vclick = "video_promote_Vclick";
    // The mission numbers are not continuous: 1, then 3 to 30 in steps of 3, then 35 to 60 in
    // steps of 5. A name built from another number, such as 31, has no constant here.
    static constexpr std::string_view Achievement_mission1 = "Achievement_mission1";
    static constexpr std::string_view Achievement_mission3 = "Achievement_mission3";
    static constexpr std::string_view Achievement_mission6 = "Achievement_mission6";
    static constexpr std::string_view Achievement_mission9 = "Achievement_mission9";
    static constexpr std::string_view Achievement_mission12 = "Achievement_mission12";
    static constexpr std::string_view Achievement_mission15 = "Achievement_mission15";
    static constexpr std::string_view Achievement_mission18 = "Achievement_mission18";
    static constexpr std::string_view Achievement_mission21 = "Achievement_mission21";
    static constexpr std::string_view Achievement_mission24 = "Achievement_mission24";
    static constexpr std::string_view Achievement_mission27 = "Achievement_mission27";
    static constexpr std::string_view Achievement_mission30 = "Achievement_mission30";
    static constexpr std::string_view Achievement_mission35 = "Achievement_mission35";
    static constexpr std::string_view Achievement_mission40 = "Achievement_mission40";
    static constexpr std::string_view Achievement_mission45 = "Achievement_mission45";
    static constexpr std::string_view Achievement_mission50 = "Achievement_mission50";
    static constexpr std::string_view Achievement_mission55 = "Achievement_mission55";
    static constexpr std::string_view Achievement_mission60 = "Achievement_mission60";
};
