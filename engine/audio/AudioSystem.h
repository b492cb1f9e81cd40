#pragma once
// Owns the audio back-end the sources play through and keeps its clock. The null back-end is the
// default (tests, headless runs); a program with sound calls AudioSystem::useSdlBackend() once at
// start-up, best after the Engine is made, so the device opens then and not on the first sound.
#include <memory>
#include <optional>

#include "engine/audio/AudioBackend.h"
#include "engine/core/EngineSystem.h"

namespace eng {

class AudioSystem final : public EngineSystem {
  public:
    enum class BackendKind { Null, Sdl };

    // The back-end new systems start with. While an engine runs, its AudioSystem is made (or switched,
    // ending the old back-end's sounds) at once.
    static void useSdlBackend();
    static void useNullBackend();
    static BackendKind selectedBackend();

    AudioSystem();
    ~AudioSystem() override;

    int order() const override { return -100; }
    void beginFrame() override;

    AudioBackend& backend() { return *backend_; }
    // Replaces the back-end (a test may bring its own); every sound of the old one stops. The mixer has
    // one device, so SDL sound comes through useSdlBackend(), not through here.
    void setBackend(std::unique_ptr<AudioBackend> backend);

  private:
    static std::unique_ptr<AudioBackend> makeBackend(BackendKind kind);
    static void select(BackendKind kind);

    std::unique_ptr<AudioBackend> backend_;
    std::optional<BackendKind> kind_;  // empty for a back-end given through setBackend
};

}  // namespace eng
