#pragma once
// What the device supplies beyond the window: quitting, URLs, vibration, the data folder, the
// platform and network reachability (a setting on the desktop so offline flows can be tried).
#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer };
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Application {
public:
    static void quit();
    static bool isQuitting();
    // Only the schemes the game uses (http, https, market) are opened, without a shell.
    static bool openURL(std::string_view url);
    static void vibrate();
    static int vibrationCount();
    static const std::filesystem::path& persistentDataPath();
    static void setPersistentDataPath(std::filesystem::path path);
    // The user's data folder by the XDG rules.
    static std::filesystem::path defaultDataPath();
    static RuntimePlatform platform();
    static NetworkReachability internetReachability();
    static void setInternetReachability(NetworkReachability r);
    static bool isPlaying();
    static void setOpenUrlEnabled(bool enabled);  // tests turn the real spawn off
    static const std::string& lastOpenedURL();
};

}  // namespace eng
