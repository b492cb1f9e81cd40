/*
 * Checks the checksum against known values, and checks that passing an earlier result as the
 * second argument continues it over the next bytes.
 */
#include "engine/core/Crc32.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Crc32, MatchesTheStandardCheckValues) {
    EXPECT_EQ(eng::crc32(""), 0u);
    EXPECT_EQ(eng::crc32("123456789"), 0xcbf43926u);
    EXPECT_EQ(eng::crc32("The quick brown fox jumps over the lazy dog"), 0x414fa339u);
    // The explicit length 2 keeps the zero byte, at which a plain C string conversion would stop.
    EXPECT_EQ(eng::crc32(std::string("\0\xff", 2)),
              eng::crc32(std::string("\xff", 1), eng::crc32(std::string(1, '\0'))));
}

TEST(Crc32, PiecesChainToTheChecksumOfTheWhole) {
    const std::string whole = "key\x01value with \xe5\xbc\x93 bytes";
    for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
        const std::string_view view(whole);
        EXPECT_EQ(eng::crc32(view.substr(cut), eng::crc32(view.substr(0, cut))), eng::crc32(whole)) << cut;
    }
    EXPECT_NE(eng::crc32("ab"), eng::crc32("ba"));
}

}  // namespace
