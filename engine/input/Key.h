#pragma once
#include <cstdint>

namespace eng {

// The keys the game reads. Escape also stands for the phone's back button.
enum class Key : uint8_t { Escape, B, Space, D, Return, Backspace, Count };

}  // namespace eng
