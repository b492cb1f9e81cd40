#pragma once
// CRC-32 as zlib, PNG and Ethernet compute it. Continuing from an earlier result checksums data that
// arrives in pieces: crc32(b, crc32(a)) == crc32(a + b).
#include <cstdint>
#include <string_view>

namespace eng {

std::uint32_t crc32(std::string_view bytes, std::uint32_t crc = 0);

}  // namespace eng
