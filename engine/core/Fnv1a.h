#pragma once
// 64-bit FNV-1a: a fast, stable hash for fingerprints (content files, replay state, log checksums).
// Not for secrets. Numbers are fed as their bytes in little-endian order, so a fingerprint is the
// same on every machine the game runs on.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace eng {

class Fnv1a {
  public:
    static constexpr uint64_t kOffset = 0xcbf29ce484222325ull;
    static constexpr uint64_t kPrime = 0x100000001b3ull;

    Fnv1a& add(std::string_view bytes) {
        for (char c : bytes) addByte(static_cast<uint8_t>(c));
        return *this;
    }
    Fnv1a& add(uint64_t v) {
        for (int i = 0; i < 8; ++i) addByte(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    Fnv1a& add(int64_t v) { return add(static_cast<uint64_t>(v)); }
    Fnv1a& add(int v) { return add(static_cast<uint64_t>(static_cast<int64_t>(v))); }
    Fnv1a& add(bool v) { return add(static_cast<uint64_t>(v ? 1 : 0)); }
    // The float's bits: -0 and 0 differ, as two runs that differ there do.
    Fnv1a& add(float v) { return add(static_cast<uint64_t>(std::bit_cast<uint32_t>(v))); }
    // A length first, so ("ab", "c") and ("a", "bc") differ.
    Fnv1a& addText(std::string_view text) {
        add(static_cast<uint64_t>(text.size()));
        return add(text);
    }

    uint64_t value() const { return h_; }
    // 16 lower-case hex digits.
    std::string hex() const { return toHex(h_); }
    static std::string toHex(uint64_t v) {
        char buf[17];
        std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
        return buf;
    }

  private:
    void addByte(uint8_t b) {
        h_ ^= b;
        h_ *= kPrime;
    }
    uint64_t h_ = kOffset;
};

}  // namespace eng
