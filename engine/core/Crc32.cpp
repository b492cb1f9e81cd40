/*
 * Computes a table-driven checksum, one lookup per byte, with the table built at compile time.
 */
#include "engine/core/Crc32.h"

#include <array>

namespace eng {

namespace {

constexpr std::array<std::uint32_t, 256> makeTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kTable = makeTable();

}  // namespace

std::uint32_t crc32(std::string_view bytes, std::uint32_t crc) {
    // Undoes the final inversion of an earlier result so pieces chain; the default 0 becomes the
    // all-ones start value.
    crc = ~crc;
    for (const char byte : bytes) crc = kTable[(crc ^ static_cast<unsigned char>(byte)) & 0xffu] ^ (crc >> 8);
    return ~crc;
}

}  // namespace eng
