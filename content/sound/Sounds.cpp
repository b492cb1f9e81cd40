/*
 * Builds one table of deferred audio clips, the effects plus the music, and registers them as
 * resources under their sound paths. A clip is given its length, rate and channel count up front
 * and a function that renders its samples later. With the SDL back-end a background thread
 * prepares them after registration; prepareSounds() does the same on the caller's thread.
 */
#include "content/sound/Sounds.h"

#include <map>
#include <thread>

#include "content/sound/Effects.h"
#include "content/sound/Music.h"
#include "engine/audio/AudioSystem.h"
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

using ClipMap = std::map<std::string, eng::AudioClipPtr, std::less<>>;

// Built once, on first use, and never changed afterwards, so the worker can search it without a
// lock. The map's std::less<> allows lookups by string_view without making a string.
const ClipMap& clips() {
    static const auto made = [] {
        ClipMap out;
        // The render function keeps only a view of the name, which is sound because the names are
        // string literals.
        for (std::string_view name : soundEffectNames())
            out.emplace(std::string(name),
                        eng::AudioClip::deferred(
                            std::string(name), eng::Synth::framesFor(effectSeconds(name)),
                            eng::Synth::kDefaultRate, 1, [name] { return renderEffect(name).pcm(); }));
        out.emplace(std::string(kMusicName),
                    eng::AudioClip::deferred(std::string(kMusicName), eng::Synth::framesFor(kMusicSeconds),
                                             eng::Synth::kDefaultRate, 2, [] {
                                                 MusicTrack music = renderMusic();
                                                 return eng::Synth::stereoPcm(music.left, music.right);
                                             }));
        return out;
    }();
    return made;
}

// Makes every clip off the main thread, the effects first (the music starts with the round); joined at
// exit so no clip is half made while the program ends.
class SoundWorker {
  public:
    void start() {
        // A thread that has finished stays joinable until joined, so later calls do nothing.
        // Assigning over a joinable std::thread would end the program.
        if (thread_.joinable()) return;
        thread_ = std::thread([] {
            for (std::string_view name : soundEffectNames())
                if (auto it = clips().find(name); it != clips().end() && it->second) it->second->prepare();
            if (auto it = clips().find(kMusicName); it != clips().end() && it->second) it->second->prepare();
        });
    }
    ~SoundWorker() {
        if (thread_.joinable()) thread_.join();
    }

  private:
    std::thread thread_;
};

// Must first be called after clips(), as registerSounds() does. Statics are destroyed in reverse
// order, so the worker is then joined while the clips it uses still exist.
SoundWorker& worker() {
    static SoundWorker w;
    return w;
}

}  // namespace

void registerSounds() {
    for (const auto& [name, clip] : clips()) {
        // A missing clip is logged but still registered under its path.
        if (!clip) QC_LOG_ERROR("Sound '{}' could not be made; it plays as silence", name);
        eng::Resources::registerAudioClip(soundPath(name), clip);
    }
    if (eng::AudioSystem::selectedBackend() == eng::AudioSystem::BackendKind::Sdl) worker().start();
}

void prepareSounds() {
    for (const auto& [name, clip] : clips())
        if (clip) clip->prepare();
}

}  // namespace content
