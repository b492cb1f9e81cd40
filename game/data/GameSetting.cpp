/*
 * Picks the channel a GameSetting starts with from the build's flag.
 */
#include "game/data/GameSetting.h"

#include "game/data/Version.h"

ChannelType GameSetting::channelOfBuild() {
    switch (Version::build()) {
        case Version::Build::Oppo:
            return ChannelType::Oppo;
        case Version::Build::Vivo:
            return ChannelType::Vivo;
        case Version::Build::DouYin:
            return ChannelType::TikTaok;
        case Version::Build::_233:
            return ChannelType::_233;
        // These share the XiaoMi return below; with no default label, compilers can warn about an
        // unhandled build.
        case Version::Build::XiaoMi:
        case Version::Build::Test:
        case Version::Build::Other:
            break;
    }
    return ChannelType::XiaoMi;
}
