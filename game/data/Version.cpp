#include "game/data/Version.h"

namespace {

constexpr Version::Build kBuiltFor =
#if defined(QC_CHANNEL_XiaoMi)
    Version::Build::XiaoMi;
#elif defined(QC_CHANNEL_Oppo)
    Version::Build::Oppo;
#elif defined(QC_CHANNEL_Vivo)
    Version::Build::Vivo;
#elif defined(QC_CHANNEL_DouYin)
    Version::Build::DouYin;
#elif defined(QC_CHANNEL_233)
    Version::Build::_233;
#elif defined(QC_CHANNEL_Test)
    Version::Build::Test;
#else
    Version::Build::Other;
#endif

#ifdef QC_CHANNEL_NAME
constexpr std::string_view kChannelName = QC_CHANNEL_NAME;
#else
constexpr std::string_view kChannelName = "Test";
#endif

// Returns a reference to the one shared static, so the override writes what build() later reads.
std::optional<Version::Build>& standIn() {
    static std::optional<Version::Build> build;
    return build;
}

}  // namespace

Version::Build Version::builtFor() {
    return kBuiltFor;
}

std::string_view Version::channelName() {
    return kChannelName;
}

Version::Build Version::build() {
    // In a XiaoMi build overridden with Oppo, IsOppo() is true while builtFor() still gives
    // XiaoMi.
    return standIn().value_or(kBuiltFor);
}

void Version::overrideBuildForTests(std::optional<Build> build) {
    // Passing std::nullopt restores the compiled channel.
    standIn() = build;
}

bool Version::IsShowFPS() {
#ifdef QC_SHOW_FPS
    return true;
#else
    return false;
#endif
}

bool Version::IsAndroid() {
#ifdef __ANDROID__
    return true;
#else
    return false;
#endif
}

// __APPLE__ is also defined on macOS, hence the second macro.
bool Version::IsIPhone() {
#if defined(__APPLE__) && defined(QC_TARGET_IOS)
    return true;
#else
    return false;
#endif
}
