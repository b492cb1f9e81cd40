/*
 * Turns calls on a component into voices of whichever back-end the audio system holds at that
 * moment. The source stores only voice ids, one for its own clip and a fixed array for one-shots,
 * and looks the back-end up again on each call. Ids are not cleared when a sound ends by itself;
 * the back-ends ignore ids they no longer know, so stale ones can be passed along. Enabling may
 * start the clip, while disabling and destruction end every tracked voice through stop().
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

AudioSource::~AudioSource() {
    silence();
}

AudioBackend* AudioSource::backend() const {
    if (!Engine::exists()) return nullptr;
    AudioSystem* system = Engine::get().findSystem<AudioSystem>();
    return system ? &system->backend() : nullptr;
}

void AudioSource::setClip(AudioClipPtr clip) {
    if (clip == clip_) return;
    if (AudioBackend* b = backend()) b->stop(voice_);
    voice_ = kNoVoice;
    paused_ = false;
    clip_ = std::move(clip);
}

void AudioSource::setVolume(float volume) {
    // NaN is tested first because clamp would pass it through: its comparisons are all false.
    volume_ = std::isnan(volume) ? 0.f : std::clamp(volume, 0.f, 1.f);
    applyVolume();
}

void AudioSource::setMute(bool mute) {
    mute_ = mute;
    applyVolume();
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
}

void AudioSource::applyVolume() {
    AudioBackend* b = backend();
    if (!b) return;
    b->setVolume(voice_, outputVolume(1));
    // Each one-shot keeps its own scale so a later change can be reapplied: volume 0.5 with scale
    // 0.5 gives 0.25.
    for (const OneShot& s : oneShots_) b->setVolume(s.voice, outputVolume(s.scale));
}

bool AudioSource::canPlay() {
    if (isActiveAndEnabled()) return true;
    if (!warnedInactive_) {
        warnedInactive_ = true;
        QC_LOG_WARN("Audio source on '{}' is not active and enabled; it does not play", gameObject().name());
    }
    return false;
}

void AudioSource::play() {
    if (!canPlay()) return;
    // Clears paused_ first, or isPlaying() would stay false for the new voice and paused one-shots
    // would stay frozen.
    unPause();
    // system() makes the audio system if there is none yet, whereas backend() only looks for one.
    AudioBackend& b = Engine::get().system<AudioSystem>().backend();
    b.stop(voice_);
    voice_ = b.play(clip_, outputVolume(1), loop_);
}

void AudioSource::playOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!canPlay() || !clip) return;
    const float scale = std::isnan(volumeScale) ? 0.f : std::max(0.f, volumeScale);
    AudioBackend& b = Engine::get().system<AudioSystem>().backend();
    // A finished slot, else the oldest; an evicted voice plays out untracked.
    OneShot* slot = &oneShots_[0];
    for (OneShot& s : oneShots_) {
        if (!b.isActive(s.voice)) {
            slot = &s;
            break;
        }
        if (s.voice < slot->voice) slot = &s;
    }
    slot->voice = b.play(clip, std::min(1.f, outputVolume(scale)), false);
    slot->scale = scale;
}

void AudioSource::stop() {
    if (AudioBackend* b = backend()) {
        b->stop(voice_);
        for (const OneShot& s : oneShots_) b->stop(s.voice);
    }
    voice_ = kNoVoice;
    for (OneShot& s : oneShots_) s.voice = kNoVoice;
    paused_ = false;
}

void AudioSource::pause() {
    AudioBackend* b = backend();
    if (!b) return;
    b->setPaused(voice_, true);
    for (const OneShot& s : oneShots_) b->setPaused(s.voice, true);
    paused_ = true;
}

void AudioSource::unPause() {
    if (!paused_) return;
    paused_ = false;
    if (AudioBackend* b = backend()) {
        b->setPaused(voice_, false);
        for (const OneShot& s : oneShots_) b->setPaused(s.voice, false);
    }
}

bool AudioSource::isPlaying() const {
    if (paused_ || voice_ == kNoVoice) return false;
    AudioBackend* b = backend();
    // voice_ still holds its id after the clip has run out, so the back-end has the last word.
    return b && b->isActive(voice_);
}

bool AudioSource::isPaused() const {
    AudioBackend* b = backend();
    return paused_ && b && b->isActive(voice_);
}

void AudioSource::onEnable() {
    if (playOnAwake_ && clip_) play();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::onDestroy() {
    stop();
}

void AudioSource::silence() {
    // With no ids held there is nothing to stop, and the destructor need not touch the engine.
    if (voice_ == kNoVoice &&
        std::all_of(oneShots_.begin(), oneShots_.end(), [](const OneShot& s) { return s.voice == kNoVoice; }))
        return;
    stop();
}

}  // namespace eng
