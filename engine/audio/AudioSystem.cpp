#include "engine/audio/AudioSystem.h"

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace eng {
namespace {
AudioSystem::BackendKind gSelected = AudioSystem::BackendKind::Null;
}

void AudioSystem::useSdlBackend() {
    select(BackendKind::Sdl);
}
void AudioSystem::useNullBackend() {
    select(BackendKind::Null);
}
AudioSystem::BackendKind AudioSystem::selectedBackend() {
    return gSelected;
}

void AudioSystem::select(BackendKind kind) {
    gSelected = kind;
    if (!Engine::exists()) return;
    AudioSystem* running = Engine::get().findSystem<AudioSystem>();
    if (!running) {
        // Open the device now rather than on the first sound, which would stall that frame.
        Engine::get().system<AudioSystem>();
        return;
    }
    if (running->kind_ == kind) return;
    // The mixer has one device: the old back-end lets go of it before the new one opens.
    running->backend_->stopAll();
    running->backend_.reset();
    running->backend_ = makeBackend(kind);
    running->kind_ = kind;
}

std::unique_ptr<AudioBackend> AudioSystem::makeBackend(BackendKind kind) {
    if (kind == BackendKind::Sdl) {
        auto sdl = std::make_unique<SdlAudioBackend>();
        // Without even the dummy driver the null back-end keeps sound lengths, so waits still end.
        if (sdl->open()) return sdl;
    }
    return std::make_unique<NullAudioBackend>();
}

AudioSystem::AudioSystem() : backend_(makeBackend(gSelected)), kind_(gSelected) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::beginFrame() {
    backend_->advance(Time::unscaledDeltaTime());
}

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) backend = std::make_unique<NullAudioBackend>();
    backend_->stopAll();
    backend_ = std::move(backend);
    kind_.reset();  // not one the selection made; any later selection replaces it
}

}  // namespace eng
