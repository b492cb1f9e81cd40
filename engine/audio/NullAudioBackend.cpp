/*
 * Simulates playback by counting down seconds in a fixed table of voice slots. play() claims a
 * slot and builds the id from its index, so find() can go straight from an id to its slot and
 * compare the two ids to reject a voice that has ended or been stolen. advance() takes frame time
 * off each running voice and frees those that run out.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace eng {

// At least one slot must exist, since play() uses the slot it picks without a null check.
NullAudioBackend::NullAudioBackend(int voices) : voices_(static_cast<size_t>(std::max(1, voices))) {}

VoiceId NullAudioBackend::play(const AudioClipPtr& clip, float volume, bool loop) {
    if (!clip || clip->frames() == 0) return kNoVoice;
    // A free slot, else the oldest voice (ids grow with time).
    Voice* slot = nullptr;
    for (Voice& v : voices_) {
        if (v.id == kNoVoice) {
            slot = &v;
            break;
        }
        if (!slot || v.id < slot->id) slot = &v;
    }
    slot->id = makeVoice(static_cast<uint32_t>(slot - voices_.data()));
    slot->clip = clip;
    // This raw pointer relies on slot->clip keeping the clip alive; once the voice ends, state()
    // returns null instead of exposing it.
    slot->state.clip = clip.get();
    slot->state.volume = std::clamp(volume, 0.f, 1.f);
    slot->state.loop = loop;
    slot->state.paused = false;
    slot->state.remaining = clip->length();
    return slot->id;
}

NullAudioBackend::Voice* NullAudioBackend::find(VoiceId voice) {
    if (voice == kNoVoice) return nullptr;
    uint32_t slot = slotOf(voice);
    if (slot >= voices_.size() || voices_[slot].id != voice) return nullptr;
    return &voices_[slot];
}

const NullAudioBackend::Voice* NullAudioBackend::find(VoiceId voice) const {
    return const_cast<NullAudioBackend*>(this)->find(voice);
}

void NullAudioBackend::stop(VoiceId voice) {
    if (Voice* v = find(voice)) {
        v->id = kNoVoice;
        v->clip.reset();
    }
}

void NullAudioBackend::stopAll() {
    for (Voice& v : voices_) {
        v.id = kNoVoice;
        v.clip.reset();
    }
}

void NullAudioBackend::setVolume(VoiceId voice, float volume) {
    if (Voice* v = find(voice)) v->state.volume = std::clamp(volume, 0.f, 1.f);
}

void NullAudioBackend::setPaused(VoiceId voice, bool paused) {
    if (Voice* v = find(voice)) v->state.paused = paused;
}

bool NullAudioBackend::isActive(VoiceId voice) const {
    return find(voice) != nullptr;
}

int NullAudioBackend::activeVoiceCount() const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.id != kNoVoice; }));
}

void NullAudioBackend::advance(float unscaledSeconds) {
    // Frame times are summed in float; the tolerance lets 30 frames of 1/60 s finish a 0.5 s clip.
    constexpr float kEpsilon = 1e-5f;
    for (Voice& v : voices_) {
        if (v.id == kNoVoice || v.state.paused) continue;
        v.state.remaining -= unscaledSeconds;
        if (v.state.remaining > kEpsilon) continue;
        if (v.state.loop) {
            const float length = v.clip->length();
            // Adds as many whole passes as a long frame skipped. With a 0.5 s clip and -0.7 s
            // remaining, floor(0.70001 / 0.5) + 1 is 2, so 1 s is added and 0.3 s of the current
            // pass is left.
            v.state.remaining += length * (std::floor((kEpsilon - v.state.remaining) / length) + 1);
        } else {
            v.id = kNoVoice;
            v.clip.reset();
        }
    }
}

const NullAudioBackend::VoiceState* NullAudioBackend::state(VoiceId voice) const {
    const Voice* v = find(voice);
    return v ? &v->state : nullptr;
}

std::vector<VoiceId> NullAudioBackend::voices() const {
    std::vector<VoiceId> out;
    for (const Voice& v : voices_)
        if (v.id != kNoVoice) out.push_back(v.id);
    // Slots are reused in any order, so table order says nothing about age; ids do.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace eng
