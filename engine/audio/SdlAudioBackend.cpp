/*
 * Plays clips on SDL_mixer channels after converting them to the device's format. The constructor
 * opens a device or the dummy driver; if both fail or the mixer is taken, open_ stays false and
 * playing yields kNoVoice. play() fetches the cached chunk, picks a channel, starts it and records
 * the new id in channelVoice_. Later calls compare their id with that record, which tells a live
 * voice from one whose channel has been reused. Chunks must be freed while the mixer is still
 * open, so the destructor closes it last.
 */
#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace eng {
namespace {

bool gMixerTaken = false;  // SDL_mixer has one device; a second back-end must not close it

// Maps 0..1 onto the mixer's integer scale, rounding to nearest: 0.5 becomes 64 of 128.
int toMixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
}

}  // namespace

SdlAudioBackend::SdlAudioBackend(Options options) : options_(options) {
    // The upper limit is the number of slots an id can name. At least one channel is left outside
    // the loop range, because pickChannel() starts its effect search at index loopChannels and
    // needs a channel there.
    options_.channels = std::clamp(options_.channels, 2, 1 << kSlotBits);
    options_.loopChannels = std::clamp(options_.loopChannels, 0, options_.channels - 1);
    if (gMixerTaken) {
        QC_LOG_ERROR("Audio: the mixer is already open in this process; this back-end stays silent");
        return;
    }
    std::string error;
    if (!tryOpen(nullptr, error)) {
        std::string dummyError;
        if (tryOpen("dummy", dummyError)) {
            QC_LOG_WARN("Audio: no audio device ({}); the game runs silently", error);
        } else {
            QC_LOG_WARN("Audio: no audio device ({}; dummy driver: {}); the game runs silently", error,
                        dummyError);
            return;
        }
    } else {
        QC_LOG_INFO("Audio: SDL_mixer on '{}', {} Hz, {} channels out, {} mixer channels", driver_,
                    frequency_, deviceChannels_, options_.channels);
    }
    // Claimed only after a successful open, so a failed instance does not block a later one and
    // its destructor leaves the flag alone.
    gMixerTaken = true;
    open_ = true;
    Mix_AllocateChannels(options_.channels);
    // This only affects the mixer's own choice of a free channel; effects stay off these channels
    // because pickChannel() never offers them.
    Mix_ReserveChannels(options_.loopChannels);
    channelVoice_.assign(static_cast<size_t>(options_.channels), kNoVoice);
}

bool SdlAudioBackend::tryOpen(const char* forcedDriver, std::string& error) {
    // The hint outranks SDL_AUDIODRIVER from the environment, which may name the driver that just failed.
    if (forcedDriver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, forcedDriver, SDL_HINT_OVERRIDE);
    bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    // Error text is copied at once, before further SDL calls can replace it.
    if (!ok) error = SDL_GetError();
    if (ok && Mix_OpenAudio(options_.frequency, AUDIO_S16SYS, 2, options_.bufferFrames) != 0) {
        error = Mix_GetError();
        // Balances the successful init above, so a failed attempt leaves no audio subsystem open
        // for the next one to trip over.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ok = false;
    }
    // Without the reset, later audio initialisation in this process would be forced onto the same
    // driver.
    if (forcedDriver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!ok) return false;
    const char* driver = SDL_GetCurrentAudioDriver();
    driver_ = driver ? driver : "";
    // The device may not grant the requested rate or channel count; convert() must target what was
    // really opened.
    Mix_QuerySpec(&frequency_, &format_, &deviceChannels_);
    return true;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [clip, entry] : chunks_) release(entry);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gMixerTaken = false;
}

void SdlAudioBackend::release(CachedChunk& entry) {
    // The chunk goes before its samples, since a channel could still be reading them. Freeing a
    // chunk made by Mix_QuickLoad_RAW leaves the sample buffer alone, hence the separate SDL_free,
    // which accepts the null of a failed entry.
    if (entry.chunk) Mix_FreeChunk(entry.chunk);  // halts any channel still playing it
    SDL_free(entry.buffer);
    entry.chunk = nullptr;
    entry.buffer = nullptr;
}

void SdlAudioBackend::dropExpiredChunks() {
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        if (it->second.clip.expired()) {
            release(it->second);
            it = chunks_.erase(it);
        } else {
            ++it;
        }
    }
}

Mix_Chunk* SdlAudioBackend::convert(const AudioClip& clip) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip.channels()), clip.sampleRate(), format_,
                          static_cast<Uint8>(deviceChannels_), frequency_) < 0) {
        QC_LOG_ERROR("Audio clip '{}' cannot be converted for the device: {}", clip.name(), SDL_GetError());
        return nullptr;
    }
    // A deferred clip that was not prepared makes its samples here, on the thread that called
    // play().
    const size_t bytes = clip.samples().size() * sizeof(int16_t);
    cvt.len = static_cast<int>(bytes);
    // SDL converts in place, so the buffer must hold the largest intermediate result. Going from
    // mono to stereo at the same rate and format doubles the data: 1000 bytes need 2000.
    cvt.buf = static_cast<Uint8*>(SDL_malloc(bytes * static_cast<size_t>(cvt.len_mult)));
    if (!cvt.buf) {
        QC_LOG_ERROR("Audio clip '{}': out of memory converting {} bytes", clip.name(), bytes);
        return nullptr;
    }
    std::memcpy(cvt.buf, clip.samples().data(), bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        QC_LOG_ERROR("Audio clip '{}' cannot be converted for the device: {}", clip.name(), SDL_GetError());
        SDL_free(cvt.buf);
        return nullptr;
    }
    // len_cvt is filled in by SDL_ConvertAudio, so when no conversion was needed the original
    // length is the right one.
    const Uint32 length = static_cast<Uint32>(cvt.needed ? cvt.len_cvt : cvt.len);
    // The mixer keeps the pointer and does not copy. On success the buffer reaches the cache
    // through chunk->abuf and is freed by release().
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(cvt.buf, length);
    if (!chunk) {
        QC_LOG_ERROR("Audio clip '{}': the mixer refused it: {}", clip.name(), Mix_GetError());
        SDL_free(cvt.buf);
    }
    return chunk;
}

Mix_Chunk* SdlAudioBackend::cachedChunk(const AudioClipPtr& clip) {
    if (!open_ || !clip || clip->frames() == 0) return nullptr;
    auto it = chunks_.find(clip.get());
    if (it != chunks_.end()) {
        if (!it->second.clip.expired()) return it->second.chunk;
        // A new clip at the address of one that is gone.
        release(it->second);
        chunks_.erase(it);
    }
    // Sweeping only on a miss keeps repeated plays cheap; converted data of dead clips can
    // therefore linger until some new clip is first played.
    dropExpiredChunks();
    CachedChunk entry;
    entry.clip = clip;
    entry.chunk = convert(*clip);
    if (entry.chunk) entry.buffer = entry.chunk->abuf;
    // A failed conversion is remembered too, so it is logged once rather than on every play.
    return chunks_.emplace(clip.get(), entry).first->second.chunk;
}

// A loop that finds its reserved channels busy falls through to the effect channels, where it can
// be cut like any effect. Mix_Playing also counts paused channels, so a paused voice keeps its
// place.
int SdlAudioBackend::pickChannel(bool loop) {
    if (loop)
        for (int ch = 0; ch < options_.loopChannels; ++ch)
            if (!Mix_Playing(ch)) return ch;
    // A free effect channel, else the one whose voice started first (ids grow with time; the mixer's own
    // start times are in whole milliseconds and tie within a frame).
    int oldest = options_.loopChannels;
    for (int ch = options_.loopChannels; ch < options_.channels; ++ch) {
        if (!Mix_Playing(ch)) return ch;
        if (channelVoice_[static_cast<size_t>(ch)] < channelVoice_[static_cast<size_t>(oldest)]) oldest = ch;
    }
    Mix_HaltChannel(oldest);
    return oldest;
}

VoiceId SdlAudioBackend::play(const AudioClipPtr& clip, float volume, bool loop) {
    Mix_Chunk* chunk = cachedChunk(clip);
    if (!chunk) return kNoVoice;
    const int ch = pickChannel(loop);
    // A channel remembers the volume of its last voice, so the new one is set before the sound
    // starts.
    Mix_Volume(ch, toMixerVolume(volume));
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
        QC_LOG_WARN("Audio: clip '{}' did not start: {}", clip->name(), Mix_GetError());
        return kNoVoice;
    }
    const VoiceId voice = makeVoice(static_cast<uint32_t>(ch));
    // Overwriting the entry is what retires the previous id on this channel.
    channelVoice_[static_cast<size_t>(ch)] = voice;
    return voice;
}

int SdlAudioBackend::channelOf(VoiceId voice) const {
    if (voice == kNoVoice || !open_) return -1;
    const uint32_t ch = slotOf(voice);
    // If one effect ended on channel 5 and another started there, the entry holds the second id,
    // and the first now gives -1 instead of controlling the wrong sound.
    if (ch >= channelVoice_.size() || channelVoice_[ch] != voice) return -1;
    return Mix_Playing(static_cast<int>(ch)) ? static_cast<int>(ch) : -1;
}

bool SdlAudioBackend::isActive(VoiceId voice) const {
    return channelOf(voice) >= 0;
}

void SdlAudioBackend::stop(VoiceId voice) {
    if (int ch = channelOf(voice); ch >= 0) {
        Mix_HaltChannel(ch);
        channelVoice_[static_cast<size_t>(ch)] = kNoVoice;
    }
}

void SdlAudioBackend::stopAll() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    std::fill(channelVoice_.begin(), channelVoice_.end(), kNoVoice);
}

void SdlAudioBackend::setVolume(VoiceId voice, float volume) {
    if (int ch = channelOf(voice); ch >= 0) Mix_Volume(ch, toMixerVolume(volume));
}

void SdlAudioBackend::setPaused(VoiceId voice, bool paused) {
    if (int ch = channelOf(voice); ch >= 0) {
        if (paused)
            Mix_Pause(ch);
        else
            Mix_Resume(ch);
    }
}

int SdlAudioBackend::channelVolume(VoiceId voice) const {
    const int ch = channelOf(voice);
    // A volume of -1 asks the mixer for the current value without changing it.
    return ch >= 0 ? Mix_Volume(ch, -1) : -1;
}

int SdlAudioBackend::activeVoiceCount() const {
    int n = 0;
    for (size_t ch = 0; ch < channelVoice_.size(); ++ch)
        if (channelVoice_[ch] != kNoVoice && Mix_Playing(static_cast<int>(ch))) ++n;
    return n;
}

}  // namespace eng
