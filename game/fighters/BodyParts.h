#pragma once
// The part of a fighter a hit zone covers; the struck fighter turns it into a damage factor
// (GameConfig::percentHead and its neighbours).
#include <cstdint>

enum class BodyParts : int32_t { Body = 0, Head = 1, Foot = 2, other = 3 };
