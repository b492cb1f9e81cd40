/*
 * Answers device questions from one process-wide record, so the calls are static and work with no
 * Engine alive. Quitting and playing are asked of the Engine when one exists. Reachability, the
 * URL switch and the data path are settings kept here for the life of the process.
 */
#include "engine/core/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

extern char** environ;

namespace eng {
namespace {
struct AppState {
    std::filesystem::path dataPath;
    NetworkReachability reach = NetworkReachability::ReachableViaLocalAreaNetwork;
    int vibrations = 0;
    bool openUrlEnabled = true;
    std::string lastUrl;
};
// Built on the first call, so static initialisers elsewhere can use it whatever their order.
AppState& state() {
    static AppState s;
    return s;
}
}  // namespace

void Application::quit() {
    if (Engine::exists()) Engine::get().requestQuit();
}

bool Application::isQuitting() {
    return Engine::exists() && Engine::get().quitRequested();
}

bool Application::openURL(std::string_view url) {
    std::string u(url);
    bool allowed = u.rfind("http://", 0) == 0 || u.rfind("https://", 0) == 0 || u.rfind("market://", 0) == 0;
    if (!allowed) {
        QC_LOG_WARN("openURL refused a link of an unknown scheme");
        return false;
    }
    // Recorded before the switch is read, so a test with opening turned off still sees the link
    // and gets true.
    state().lastUrl = u;
    if (!state().openUrlEnabled) return true;
    // No shell: the URL is one argument of xdg-open and cannot become a command.
    const char* argv[] = {"xdg-open", u.c_str(), nullptr};
    pid_t pid;
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
    if (rc != 0) {
        QC_LOG_WARN("Could not open the link (xdg-open unavailable)");
        return false;
    }
    // Reap it without blocking the frame.
    waitpid(pid, nullptr, WNOHANG);
    return true;
}

void Application::vibrate() {
    ++state().vibrations;
    QC_LOG_INFO("Vibrate (no vibration motor on the desktop)");
}

int Application::vibrationCount() {
    return state().vibrations;
}

// An empty path means not chosen yet: the default is worked out on the first call and kept, so
// later changes to the environment go unnoticed.
const std::filesystem::path& Application::persistentDataPath() {
    if (state().dataPath.empty()) state().dataPath = defaultDataPath();
    return state().dataPath;
}

void Application::setPersistentDataPath(std::filesystem::path path) {
    state().dataPath = std::move(path);
}

// A variable that is set but empty counts as unset. With only HOME=/home/player the result is
// /home/player/.local/share/quiverclash; no folder is created here.
std::filesystem::path Application::defaultDataPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "quiverclash";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "quiverclash";
    return std::filesystem::current_path() / "quiverclash-data";
}

RuntimePlatform Application::platform() {
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#else
    return RuntimePlatform::LinuxPlayer;
#endif
}

NetworkReachability Application::internetReachability() {
    return state().reach;
}
void Application::setInternetReachability(NetworkReachability r) {
    state().reach = r;
}
bool Application::isPlaying() {
    return Engine::exists() && !Engine::get().quitRequested() && !Engine::get().tearingDown();
}
void Application::setOpenUrlEnabled(bool enabled) {
    state().openUrlEnabled = enabled;
}
const std::string& Application::lastOpenedURL() {
    return state().lastUrl;
}

}  // namespace eng
