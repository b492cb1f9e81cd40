#pragma once
// A run's input as data: every event the input system applied, with the frame it was applied in,
// plus named header fields (seed, frame time, whatever the caller needs to start the run again).
// Replaying the events into the same frames of the same start gives the same run.
//
// The text form is line based and ends in a checksum of everything before it, so a damaged or
// truncated file is refused instead of replayed wrong:
//
//   quiverclash-input-log 1
//   field <name> <value>          (any number; names are single words, values one line)
//   frames <N>                    (frames the run lasted)
//   events <count>
//   e <frame> down|move|up <x> <y> <pointerId>
//   e <frame> keydown|keyup <key>
//   e <frame> text <utf-8 as hex>
//   check <fnv-1a 64 of the lines above, hex>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Key.h"

namespace eng {

struct InputLogEvent {
    enum class Kind : uint8_t { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Text };
    long frame = 0;  // input frames counted from 1, the first frame the input system runs
    Kind kind = Kind::PointerDown;
    Vec2 position{};  // screen pixels (pointer events)
    int pointerId = 0;
    Key key = Key::Escape;
    std::string text;  // typed text (Text)

    bool operator==(const InputLogEvent&) const = default;
};

class InputLog {
  public:
    static constexpr std::string_view kMagic = "quiverclash-input-log";
    static constexpr int kFormat = 1;

    std::vector<std::pair<std::string, std::string>> fields;
    std::vector<InputLogEvent> events;
    long frames = 0;

    // Replaces a field of that name or adds it. The name must be one word and the value one line;
    // anything else is refused with false (it could not be read back).
    bool setField(std::string_view name, std::string_view value);
    // Null when absent.
    const std::string* field(std::string_view name) const;

    std::string write() const;
    // False with a reason for the user when the text is not a log of this format, is damaged or
    // truncated, or its events are out of order (a frame before the previous event's, or past the
    // end of the run). `out` is left untouched then.
    static bool parse(std::string_view text, InputLog& out, std::string& error);

    bool save(const std::filesystem::path& file, std::string& error) const;
    static bool load(const std::filesystem::path& file, InputLog& out, std::string& error);
};

}  // namespace eng
