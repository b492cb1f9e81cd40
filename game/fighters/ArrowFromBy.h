#pragma once
// Who loosed an arrow. Kept on the arrow for completeness; the shooter is told by Arrow::fromHero.
#include <cstdint>

enum class ArrowFromBy : int32_t { Hero = 0, Enemies = 1 };
