#include "engine/audio/AudioBackend.h"

namespace eng {

VoiceId AudioBackend::makeVoice(uint32_t slot) {
    // Shared by every back-end so ids stay unique across a back-end switch.
    static uint64_t serial = 0;
    return (++serial << kSlotBits) | slot;
}

}  // namespace eng
