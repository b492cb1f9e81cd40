#include "content/sound/Sounds.h"

#include <map>

#include "content/sound/Effects.h"
#include "content/sound/Music.h"
#include "engine/core/Log.h"

namespace content {

const std::vector<std::string_view>& soundEffectNames() {
    static const std::vector<std::string_view> names = {"bow",  "hit", "headshot", "coin", "click", "win",
                                                        "lose", "saw", "plank",    "rope", "gift"};
    return names;
}

std::string soundPath(std::string_view name) {
    return "Sounds/" + std::string(name);
}

namespace {

const std::map<std::string, eng::AudioClipPtr, std::less<>>& clips() {
    static const auto made = [] {
        std::map<std::string, eng::AudioClipPtr, std::less<>> out;
        for (std::string_view name : soundEffectNames())
            out.emplace(std::string(name), renderEffect(name).toClip(std::string(name)));
        MusicTrack music = renderMusic();
        out.emplace(std::string(kMusicName),
                    eng::Synth::toStereoClip(std::string(kMusicName), music.left, music.right));
        return out;
    }();
    return made;
}

}  // namespace

void registerSounds() {
    for (const auto& [name, clip] : clips()) {
        if (!clip) QC_LOG_ERROR("Sound '{}' could not be made; it plays as silence", name);
        eng::Resources::registerAudioClip(soundPath(name), clip);
    }
}

}  // namespace content
